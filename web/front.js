// The page's front: sizes the canvas to the viewport in device pixels (within
// the engine's cap, enlarged by CSS above it), schedules ten ticks a second,
// hands the changed rectangles to the canvas, and takes the count from the
// address and from the wallpaper programs. The drawing is the WebAssembly
// scene's (createPortena, the engine).
"use strict";
(() => {
  const canvas = document.getElementById("portena");

  // Test hooks aside (seed, ticks), only the count and the fit come from the address.
  const query = new URLSearchParams(location.search);
  const whole = (text, low, high) =>
    text !== null && /^-?\d+$/.test(text) ? Math.min(Math.max(Number(text), low), high) : null;

  // width and height: the canvas's pixels; cell: a drop's cell in them; ratio: the
  // device pixels per CSS pixel that they were made for; failed: the engine had no
  // memory for them.
  const state = { ready: false, width: 0, height: 0, cell: 0, ratio: 1, count: 0, ticks: 0, held: false, seed: 0,
    stretch: query.get("fit") === "stretch", failed: false };
  window.portena = state;

  if (typeof WebAssembly !== "object" || typeof createPortena !== "function") {
    canvas.hidden = true;
    document.getElementById("no-webassembly").hidden = false;
    return;
  }

  createPortena().then((engine) => {
    // 0 holds the first frame, the picture alone.
    const holdAfter = whole(query.get("ticks"), 0, 2 ** 31 - 1);
    const seed = whole(query.get("seed"), 0, 2 ** 32 - 1);
    state.seed = seed !== null ? seed : crypto.getRandomValues(new Uint32Array(1))[0];
    const context = canvas.getContext("2d");
    let image = null; // the engine's canvas pixels, seen through its memory
    let viewport = null; // the window's size that the canvas was made for
    const maxSide = engine._portena_max_canvas_side();
    const maxPixels = engine._portena_max_canvas_pixels();
    const dropFrame = engine._portena_drop_frame_size();
    const maxCell = engine._portena_max_drop_cell();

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

    const tick = () => {
      if (document.hidden)
        return;
      // A change of the device pixel ratio alone (the window moved to
      // another screen) fires no resize in every browser.
      if (window.devicePixelRatio > 0 && window.devicePixelRatio !== viewport[2])
        resize();
      if (state.held || state.failed)
        return;
      present(engine._portena_tick());
      state.ticks += 1;
      state.held = holdAfter !== null && state.ticks >= holdAfter;
    };

    window.addEventListener("resize", () => {
      if (window.innerWidth !== viewport[0] || window.innerHeight !== viewport[1] ||
          window.devicePixelRatio !== viewport[2])
        resize();
    });
    // Anything but a whole number, as a number or text, keeps the count.
    const setCount = (value) => {
      const count = typeof value === "number" || typeof value === "string" ?
        whole(String(value), -(2 ** 31), 2 ** 31 - 1) : null;
      if (count !== null)
        start(count);
    };
    // Lively Wallpaper calls this with each property that the user changes.
    window.livelyPropertyListener = (name, value) => {
      if (name === "count")
        setCount(value);
    };
    // Wallpaper Engine hands over the changed user properties, count among
    // them or not.
    window.wallpaperPropertyListener = {
      applyUserProperties: (properties) => {
        if (properties && properties.count)
          setCount(properties.count.value);
      },
    };

    const requested = whole(query.get("count"), -(2 ** 31), 2 ** 31 - 1);
    start(requested !== null ? requested : engine._portena_default_count());
    // A timer that no hidden page needs: the tick itself looks at document.hidden.
    setInterval(tick, engine._portena_tick_milliseconds());
    state.ready = true;
  }, (error) => {
    document.getElementById("no-webassembly").hidden = false;
    console.error(error);
  });
})();
