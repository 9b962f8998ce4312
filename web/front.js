// The page's front: sizes the canvas to the viewport in device pixels (within
// the engine's cap, enlarged by CSS above it), ticks ten times a second from
// the browser's frames, hands the changed rectangles to the canvas, and takes
// the count, pauses and frame rate from the address and from the wallpaper
// programs. The drawing is the WebAssembly scene's (createPortena, the engine).
"use strict";
(() => {
  // What the hosts say arrives from their first call on, before the engine
  // runs: Lively Wallpaper calls livelyPropertyListener once per saved setting
  // as soon as the page has loaded, and Wallpaper Engine wants its listener
  // defined at once. A count is kept here, the last one winning, and taken at
  // the next frame: a host may send counts far faster than the engine restarts
  // (a restart at 1920 x 1080 takes about 10 ms), so at most one a frame.
  const host = { count: null, paused: false, fps: 0, wake: null };
  const takeCount = (value) => {
    host.count = { value };
    if (host.wake) host.wake();
  };
  const takePause = (paused) => {
    host.paused = paused;
    if (host.wake) host.wake();
  };
  // A host's property, read without throwing into the host: one whose reading
  // throws (a getter, a Proxy's trap) is no property.
  const field = (object, name) => {
    if (object === null || typeof object !== "object") return undefined;
    try {
      return object[name];
    } catch {
      return undefined;
    }
  };

  // Lively Wallpaper: each setting by name; the count's slider gives a number.
  window.livelyPropertyListener = (name, value) => {
    if (name === "count") takeCount(value);
  };
  // Lively Wallpaper, with "--pause-event true" in LivelyInfo.json's Arguments:
  // {"IsPaused": true or false}, as JSON text.
  window.livelyWallpaperPlaybackChanged = (data) => {
    let state = data;
    try {
      if (typeof data === "string") state = JSON.parse(data);
    } catch {
      return;
    }
    const paused = field(state, "IsPaused");
    if (typeof paused === "boolean") takePause(paused);
  };
  // Wallpaper Engine: the user's properties that changed (count among them
  // or not), its general properties (fps: the user's frame-rate limit, 0 for
  // none), and its pause.
  window.wallpaperPropertyListener = {
    applyUserProperties: (properties) => {
      const value = field(field(properties, "count"), "value");
      if (value !== undefined) takeCount(value);
    },
    applyGeneralProperties: (properties) => {
      const fps = field(properties, "fps");
      if (fps === undefined) return; // not among the changes
      host.fps = typeof fps === "number" ? fps : 0;
      if (host.wake) host.wake();
    },
    setPaused: (paused) => takePause(paused === true),
  };

  // A page as big as the screen is a saver's or a wallpaper's: no pointer over it.
  const fitPointer = () => document.documentElement.classList.toggle("whole-screen",
    Boolean(document.fullscreenElement) || (window.innerWidth >= screen.width && window.innerHeight >= screen.height));
  fitPointer();
  window.addEventListener("resize", fitPointer);
  document.addEventListener("fullscreenchange", fitPointer);

  const canvas = document.getElementById("portena");
  const query = new URLSearchParams(location.search);
  // The test hooks (a fixed seed; the frame held after some ticks) work only
  // in a page opened for a test: the shipped page never freezes from its address.
  const testing = location.hash === "#test";
  const hook = (name, high) => {
    const text = testing ? query.get(name) : null;
    return text !== null && /^\d+$/.test(text) ? Math.min(Number(text), high) : null;
  };

  // width and height: the canvas's pixels; cell: a drop's cell in them; ratio: the
  // device pixels per CSS pixel that they were made for; failed: the engine had no
  // memory for them; frames and timers: the browser's frames and the page's
  // timers that woke it; resizes: how often the canvas was made anew.
  const state = { ready: false, width: 0, height: 0, cell: 0, ratio: 1, count: 0, ticks: 0, frames: 0, timers: 0,
    resizes: 0, held: false, seed: 0, stretch: query.get("fit") === "stretch", failed: false };
  window.portena = state;

  if (typeof WebAssembly !== "object" || typeof createPortena !== "function") {
    canvas.hidden = true;
    document.getElementById("no-webassembly").hidden = false;
    return;
  }

  createPortena().then((engine) => {
    // 0 holds the first frame, the picture alone.
    const holdAfter = hook("ticks", 2 ** 31 - 1);
    const seed = hook("seed", 2 ** 32 - 1);
    state.seed = seed !== null ? seed : crypto.getRandomValues(new Uint32Array(1))[0];
    // Opaque: else the browser blends every frame over the page's background.
    const context = canvas.getContext("2d", { alpha: false });
    let image = null; // the engine's canvas pixels, seen through its memory
    let viewport = null; // the window's size that the canvas was made for
    const maxSide = engine._portena_max_canvas_side();
    const maxPixels = engine._portena_max_canvas_pixels();
    const dropFrame = engine._portena_drop_frame_size();
    const maxCell = engine._portena_max_drop_cell();
    const tickMilliseconds = engine._portena_tick_milliseconds();

    // The engine's rule for a count given as a number or text; anything else
    // is no number, which gives the default.
    const countFrom = (value) => {
      const bytes = new TextEncoder().encode(typeof value === "number" || typeof value === "string" ? String(value) : "");
      const text = engine._malloc(Math.max(bytes.length, 1));
      if (!text) return engine._portena_count_from_text(0, 0);
      engine.HEAPU8.set(bytes, text);
      const count = engine._portena_count_from_text(text, bytes.length);
      engine._free(text);
      return count;
    };

    // Hands the rectangles that the last resize or tick changed to the canvas.
    const present = (rectangles) => {
      if (!image || image.data.buffer !== engine.HEAPU8.buffer || image.width !== state.width) {
        const pixels = new Uint8ClampedArray(engine.HEAPU8.buffer, engine._portena_canvas(),
                                             state.width * state.height * 4);
        image = new ImageData(pixels, state.width, state.height);
      }
      const changed = new Int32Array(engine.HEAPU8.buffer, engine._portena_changed(), rectangles * 4);
      for (let i = 0; i < changed.length; i += 4)
        context.putImageData(image, 0, 0, changed[i], changed[i + 1], changed[i + 2], changed[i + 3]);
    };

    // The viewport's size in device pixels, scaled down into the engine's cap with its shape kept.
    const canvasSize = (width, height) => {
      const scale = Math.min(1, maxSide / width, maxSide / height, Math.sqrt(maxPixels / (width * height)));
      const w = Math.max(1, Math.floor(width * scale));
      return [w, Math.max(1, Math.min(Math.floor(height * scale), Math.floor(maxPixels / w)))];
    };

    const resize = () => {
      state.resizes += 1;
      const ratio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
      viewport = [window.innerWidth, window.innerHeight, ratio];
      const css = [Math.max(1, viewport[0]), Math.max(1, viewport[1])];
      // One canvas pixel per device pixel, so that the screen shows each as it is drawn.
      [state.width, state.height] = canvasSize(Math.max(1, Math.round(css[0] * ratio)),
                                               Math.max(1, Math.round(css[1] * ratio)));
      // The drops keep their CSS size: their frames scaled by the canvas pixels per CSS pixel.
      state.cell = Math.min(Math.max(Math.round(dropFrame * state.width / css[0]), 1), maxCell);
      state.ratio = ratio;
      canvas.width = state.width; // also clears it: no old frame stays behind a failure
      canvas.height = state.height;
      image = null;
      state.ticks = 0;
      state.held = holdAfter === 0;
      state.failed = !engine._portena_resize(state.width, state.height, state.cell);
      document.getElementById("no-memory").hidden = !state.failed;
      if (!state.failed)
        present(1);
    };

    const start = (count) => {
      state.count = engine._portena_start(count, state.seed, state.stretch ? 1 : 0);
      resize();
    };

    // The ticks come from the browser's frames, which a hidden or throttled
    // page does not get: nothing runs then. Between ticks the page sleeps on
    // a timer until just before the next is due (every 100 ms, or slower
    // where Wallpaper Engine's user limits the frame rate), then asks for the
    // one frame that draws it: every frame asked for costs the browser a
    // frame of the whole screen, and frames at 60 Hz cost twice the page.
    let pendingFrame = 0; // the frame asked for, 0 for none
    let pendingTimer = 0; // the sleep until then, 0 for none
    let resizeDue = false;
    let lastTick = -Infinity;
    // A limit below ten a second slows the ticks to it, but never below one a
    // minute: a limit that low is still a wish for a slow page, and the sleep
    // stays far within setTimeout's 32-bit delay, beyond which the timer fires
    // at once (a limit of 1e-300 made the page wake at every frame). Anything
    // but a number above 0 (NaN, a negative, 0, the program's "none") is no limit.
    const slowestPeriod = 60000;
    const tickPeriod = () => (host.fps > 0 && host.fps < 1000 / tickMilliseconds ?
      Math.min(1000 / host.fps, slowestPeriod) : tickMilliseconds);
    const wake = () => { // at the next frame
      clearTimeout(pendingTimer);
      pendingTimer = 0;
      if (!pendingFrame) pendingFrame = requestAnimationFrame(frame);
    };
    const frame = () => {
      // Not the frame's own time, which may lie before the timer that asked for it.
      const now = performance.now();
      pendingFrame = 0;
      state.frames += 1;
      // The last count a host sent since the frame before; a restart makes the canvas anew too.
      const count = host.count ? countFrom(host.count.value) : state.count;
      host.count = null;
      if (count !== state.count) { // else the drops go on as they are
        resizeDue = false;
        start(count);
      }
      // A change of the device pixel ratio alone (the window moved to another
      // screen) fires no resize in every browser.
      if (resizeDue || (window.devicePixelRatio > 0 && window.devicePixelRatio !== viewport[2])) {
        resizeDue = false;
        resize();
      }
      if (host.paused || state.failed) return; // a resize, resume or new count wakes it again
      if (state.held) return wake(); // a test's frame, held but watched
      const period = tickPeriod();
      // A 60 Hz frame early is on time: the frame after it would be late.
      if (now - lastTick >= period - 16) {
        lastTick = now - lastTick > 2 * period ? now : lastTick + period;
        present(engine._portena_tick());
        state.ticks += 1;
        state.held = holdAfter !== null && state.ticks >= holdAfter;
      }
      const sleep = lastTick + period - now - 12;
      if (sleep <= 0) return wake();
      pendingTimer = setTimeout(() => {
        pendingTimer = 0;
        state.timers += 1;
        wake();
      }, sleep);
    };
    // However many resize events come, one resize per frame.
    const resizeSoon = () => {
      resizeDue = true;
      wake();
    };
    window.addEventListener("resize", () => {
      if (window.innerWidth !== viewport[0] || window.innerHeight !== viewport[1] ||
          window.devicePixelRatio !== viewport[2])
        resizeSoon();
    });
    // A host's count that came before the engine outranks the address's: one start either way.
    const requested = query.get("count");
    start(countFrom(host.count ? host.count.value : requested !== null ? requested : ""));
    host.count = null;
    host.wake = wake;
    wake();
    state.ready = true;
  }, (error) => {
    document.getElementById("no-webassembly").hidden = false;
    console.error(error);
  });
})();
