// The page's side of the web build, run before the game's module starts (linked with --pre-js).
//
// window.bowbounce is what the page and the browser test see of the game:
//   ready          a promise settled once the first frame is drawn (rejected when the game cannot start)
//   firstFrameMs   milliseconds from navigation to that first frame
//   dump()         the state dump, as the `dump` script command prints it, parsed; dumpText() the JSON text
//   frameWorkMs()  what the last frame cost the main thread, in ms
//   slotPoint(n), buttonPoint(name)   where a trampoline slot or a shown button is on the page, in CSS pixels
//   error          the failure that stopped the game, or null
// Browsers start audio only after a touch, click or key press on the page; the first one resumes SDL's.
(function () {
  var resolveReady, rejectReady;
  var api = {
    ready: new Promise(function (resolve, reject) { resolveReady = resolve; rejectReady = reject; }),
    firstFrameMs: null,
    error: null,
    dumpText: function () {
      var p = Module['_bowbounce_dump'] ? Module['_bowbounce_dump']() : 0;
      if (!p) return null;
      var text = UTF8ToString(p);
      Module['_bowbounce_free'](p);
      return text;
    },
    dump: function () {
      var text = api.dumpText();
      return text === null ? null : JSON.parse(text);
    },
    // Milliseconds the last frame's game step and draw calls took on the main thread.
    frameWorkMs: function () { return Module['_bowbounce_frame_work_ms'] ? Module['_bowbounce_frame_work_ms']() : 0; },
    // Where trampoline slot n is, in CSS pixels of the page ({x, y}), or null.
    slotPoint: function (slot) {
      return pagePoint(function (out) { return Module['_bowbounce_slot_point'](slot, out); });
    },
    // Where the centre of the shown button `name` is (e.g. "StartButton"), in CSS pixels, or null.
    buttonPoint: function (name) {
      var text = allocateUTF8(name);
      try {
        return pagePoint(function (out) { return Module['_bowbounce_button_point'](text, out); });
      } finally {
        Module['_free'](text);
      }
    },
  };
  window.bowbounce = api;

  // Runs `find` with room for two floats (drawable pixels from the bottom-left) and turns them into page pixels.
  function pagePoint(find) {
    var out = Module['_malloc'](8);
    try {
      if (!find(out)) return null;
      var x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
      var canvas = Module['canvas'], box = canvas.getBoundingClientRect();
      return { x: box.left + x * box.width / canvas.width, y: box.top + (canvas.height - y) * box.height / canvas.height };
    } finally {
      Module['_free'](out);
    }
  }

  function status(text) {
    var el = document.getElementById('status');
    if (!el) return;
    el.textContent = text;
    el.hidden = !text;
  }

  Module['canvas'] = document.getElementById('canvas');
  Module['bowbounceFirstFrame'] = function () {
    api.firstFrameMs = performance.now();
    status('');
    resolveReady();
  };
  Module['bowbounceFailure'] = function (message) {
    api.error = message;
    console.error('bowbounce: ' + message);
    status('Bowbounce cannot run here: ' + message);
    rejectReady(new Error(message));
  };
  Module['onAbort'] = function (what) { Module['bowbounceFailure']('stopped (' + what + ')'); };
  Module['canvas'].addEventListener('contextmenu', function (e) { e.preventDefault(); });
  Module['canvas'].addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    status('The browser took the graphics away; reload the page to go on.');
  });

  var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  function resumeAudio() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (!context) return;  // no audio device opened (yet)
    if (context.state === 'suspended') context.resume();
    gestures.forEach(function (type) { window.removeEventListener(type, resumeAudio, true); });
  }
  gestures.forEach(function (type) { window.addEventListener(type, resumeAudio, true); });
})();
