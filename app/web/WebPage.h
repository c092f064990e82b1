#pragma once
#include <string>

class GameSession;

/// What the web build tells the page it runs in (the page's side is app/web/pre.js and index.html).
namespace page {

/// Marks the first frame drawn: window.bowbounce.firstFrameMs and the promise window.bowbounce.ready.
void ReportFirstFrame();
/// Shows a start-up or run-time failure on the page and in the console, in one line.
void ReportFailure(const std::string& message);
/// Makes the running session visible to the page: window.bowbounce.dump() returns the state dump the `dump`
/// script command prints, window.bowbounce.slotPoint(n) where trampoline slot n is on the canvas and
/// window.bowbounce.buttonPoint(name) where a shown button is (for a test's touches).
void Expose(GameSession& session);

}  // namespace page
