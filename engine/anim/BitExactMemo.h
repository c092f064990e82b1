#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

/// The last few results of a pure function, each kept under its argument's exact bits: a value asked for again
/// comes back as the very bits the function gave, so a caller that reads it sees what computing it again would give.
/// Many objects that pose alike in a frame (archers breathing in step, labels under parents turned alike) share one
/// computation this way. The key must be plain data without padding (floats, ints and glm vectors of them), since
/// its bytes are what is hashed and compared; -0 and +0 are different keys, and so are two NaNs of unlike bits.
/// `Slots` is a power of two; a slot holds one key, and a key that hashes to an occupied slot replaces it.
/// One thread asks it (the one the scenes step on): it holds no lock.
template <class Key, class Value, std::size_t Slots>
class BitExactMemo {
    static_assert(std::is_trivially_copyable_v<Key> && sizeof(Key) % sizeof(std::uint32_t) == 0,
                  "the key is hashed and compared word by word");
    static_assert(Slots > 0 && (Slots & (Slots - 1)) == 0, "the slot is picked by masking the hash");

public:
    /// The value `compute(key)` gives, computed only when this key (bit for bit) is not the one its slot holds.
    /// The slot found last is tried first: objects asking in turn often share a key.
    template <class Compute>
    const Value& Get(const Key& key, Compute&& compute) {
        Words words;
        std::memcpy(words.data(), &key, sizeof key);  // std::bit_cast, which the browser build's library lacks
        if (slots_[last_].filled && slots_[last_].words == words) return slots_[last_].value;
        last_ = Index(words);
        Slot& slot = slots_[last_];
        if (!slot.filled || slot.words != words) {
            slot.value = compute(key);
            slot.words = words;
            slot.filled = true;
        }
        return slot.value;
    }

private:
    using Words = std::array<std::uint32_t, sizeof(Key) / sizeof(std::uint32_t)>;
    struct Slot {
        Words words{};
        Value value{};
        bool filled = false;
    };

    // The words folded together (one instruction a word, vectorized), then mixed so that a difference in any bit
    // moves the slot. Keys that fold alike only share a slot: the comparison keeps the results right.
    static std::size_t Index(const Words& words) {
        std::uint32_t h = 0;
        for (std::uint32_t w : words) h ^= w;
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
        return h & (Slots - 1);
    }

    std::array<Slot, Slots> slots_{};
    std::size_t last_ = 0;
};

}  // namespace engine
