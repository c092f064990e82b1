#pragma once

namespace engine {

/// The haptic-feedback service: one light-impact pulse at a time, switched on and off by the settings.
///
/// A desktop has no vibrator, so nothing is felt; the service counts the pulses it accepted (those sent while
/// enabled) so the state dump and tests can see them. Main thread only.
class Haptics {
public:
    /// One light-impact pulse; ignored while disabled.
    static void Pulse();
    /// Switches pulses on or off (on at start-up).
    static void SetEnabled(bool enabled);
    static bool Enabled();
    /// Pulses accepted since start-up (or since `ResetForTests`).
    static int AcceptedPulses();
    /// Back to the start-up state: enabled, no pulses counted.
    static void ResetForTests();

private:
    static inline bool enabled_ = true;
    static inline int acceptedPulses_ = 0;
};

}  // namespace engine
