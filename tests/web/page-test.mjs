// node page-test.mjs PAGE ORACLE: the web page in Debian's chromium, headless,
// one browser for every check: its held frames within a level of the smooth
// rule's (ORACLE, web_expected_frame), the picture in its own shape or
// stretched, its canvas in device pixels at ratios of 1.5 and 2 and within
// its cap at a huge viewport, its drop count by one rule from the address and
// from the wallpaper programs' listeners, even when they call before the
// engine runs (which shrug off malformed properties and values that throw,
// and take the last of many counts at the next frame), the programs' pause
// and frame-rate limit, however tiny, no tick nor wake-up while hidden, one resize a frame,
// no pointer over a whole screen, the picture's colours before the first
// frame, test hooks only in a page opened for a test (#test), no request
// beyond its own file, and its messages without WebAssembly and without
// memory for a frame.
// PORTENA_CHROMIUM names another browser than /usr/bin/chromium.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const [pagePath, oracle] = process.argv.slice(2);
const chromium = process.env.PORTENA_CHROMIUM || '/usr/bin/chromium';
const seed = 20240611;
const ticks = 20;

function fail(message) {
    console.error(`web_page: ${message}`);
    process.exit(1);
}
if (!pagePath || !oracle) fail('usage: node page-test.mjs PAGE ORACLE');
if (!fs.existsSync(pagePath)) fail(`${pagePath} is missing: build the page first: make tree-web`);
if (!fs.existsSync(oracle)) fail(`${oracle} is missing: cmake --build build/web --target web_expected_frame`);
if (!fs.existsSync(chromium)) fail(`chromium is missing (${chromium}): tools/install-packages installs it`);
// The npm modules live in the build folder, not beside this file.
const modules = process.env.PORTENA_NODE_DIR;
if (!modules) fail('PORTENA_NODE_DIR, the folder of the npm modules, is not set (ctest sets it)');
let puppeteer;
try {
    puppeteer = createRequire(path.join(path.resolve(modules), 'package.json'))('puppeteer-core');
} catch (error) {
    fail(`the npm module puppeteer-core is missing in ${modules} (${error.code || error.message}): ` +
        'tools/install-packages installs it');
}

const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'portena-web-'));

// The frame that the page must hold after the ticks at each size in turn, as
// 0x00RRGGBB little-endian words. A size is [width, height, cell], the
// drops' cell in canvas pixels 64 unless given; stretch: the picture
// stretched, not covering. An oracle built as WebAssembly (.js) runs on
// this node.
function expectedFrame(count, sizes, { stretch = false, held = ticks } = {}) {
    const out = path.join(scratch, 'frame');
    const args = [...(stretch ? ['--stretch'] : []), seed, count, held,
        ...sizes.map(([w, h, cell = 64]) => `${w}x${h}@${cell}`), out].map(String);
    const [command, commandArgs] = oracle.endsWith('.js') ? [process.execPath, [oracle, ...args]] : [oracle, args];
    try {
        execFileSync(command, commandArgs, { stdio: ['ignore', 'ignore', 'pipe'] });
    } catch (error) {
        throw new Error(`${path.basename(oracle)} ${args.join(' ')} failed: ${error.stderr || error.message}`);
    }
    return fs.readFileSync(out);
}

function canvasPixels(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('portena');
        const context = canvas && canvas.getContext('2d');
        if (!context) return null;
        const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000)
            text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        return { width: canvas.width, height: canvas.height, base64: btoa(text) };
    });
}

// Fails unless the canvas holds the expected frame after the ticks at each
// size, within a level per channel; returns the canvas's bytes.
async function checkFrame(page, count, sizes, options = {}) {
    const frame = await canvasPixels(page);
    if (!frame) throw new Error('no canvas #portena with a 2d context');
    const [width, height] = sizes[sizes.length - 1];
    if (frame.width !== width || frame.height !== height)
        throw new Error(`the canvas is ${frame.width}x${frame.height}, not ${width}x${height}`);
    const seen = Buffer.from(frame.base64, 'base64');
    const expected = expectedFrame(count, sizes, options);
    if (seen.length !== expected.length)
        throw new Error(`the canvas gave ${seen.length} bytes for ${expected.length / 4} pixels`);
    let differing = 0;
    let first = 0;
    const near = (a, b) => Math.abs(a - b) <= 1;
    for (let i = 0; i < expected.length; i += 4) {
        const rgb = expected.readUInt32LE(i);
        if (!near(seen[i], (rgb >> 16) & 255) || !near(seen[i + 1], (rgb >> 8) & 255) || !near(seen[i + 2], rgb & 255) ||
            seen[i + 3] !== 255)
            if (differing++ === 0) first = i;
    }
    if (differing === 0) return seen;
    const pixel = first / 4;
    const rgba = [...seen.subarray(first, first + 4)].join(', ');
    const want = expected.readUInt32LE(first).toString(16).padStart(6, '0');
    throw new Error(`${differing} of ${expected.length / 4} pixels are beyond a level of the frame of seed ${seed}, ` +
        `${count} drops, ${options.held ?? ticks} ticks at ${sizes.map((s) => s.join('x')).join(' then ')} ` +
        `(${JSON.stringify(options)}); the first at (${pixel % width}, ${Math.floor(pixel / width)}): ` +
        `rgba(${rgba}), not 0x${want}`);
}

// Width : height of the picture's sun in canvas bytes (RGBA): its disc found
// by its colour, its height from its top and bottom rows, its width from the
// curve of its left outline (the right one may lie beyond a portrait
// window's edge), fitted as an ellipse's. As tests/linux/SunShape.h.
function sunAspect(bytes, width, height) {
    const sun = (x, y) => {
        const i = (y * width + x) * 4;
        return bytes[i] >= 240 && bytes[i + 1] >= 220 && bytes[i + 2] >= 200;
    };
    let middle = -1, runLeft = 0, runRight = 0;
    for (let y = 0; y < height; y++)
        for (let x = 0; x < width;) {
            if (!sun(x, y)) { x++; continue; }
            let end = x;
            while (end < width && sun(end, y)) end++;
            if (middle < 0 || end - x > runRight - runLeft) [middle, runLeft, runRight] = [y, x, end];
            x = end;
        }
    if (middle < 0 || runRight - runLeft < 8) return null;
    const leftEdge = (y) => {
        for (let x = runLeft; x < runRight; x++)
            if (sun(x, y)) {
                while (x > 0 && sun(x - 1, y)) x--;
                return x;
            }
        return null;
    };
    let top = middle, bottom = middle;
    while (top > 0 && leftEdge(top - 1) !== null) top--;
    while (bottom + 1 < height && leftEdge(bottom + 1) !== null) bottom++;
    const centre = (top + bottom + 1) / 2, halfHeight = (bottom - top + 1) / 2;
    let n = 0, sumS = 0, sumX = 0, sumSS = 0, sumSX = 0;
    for (let y = top; y <= bottom; y++) {
        const dy = (y + 0.5 - centre) / halfHeight;
        if (Math.abs(dy) > 0.8) continue;
        const s = Math.sqrt(1 - dy * dy), x = leftEdge(y);
        n++; sumS += s; sumX += x; sumSS += s * s; sumSX += s * x;
    }
    const spread = n * sumSS - sumS * sumS;
    if (n < 4 || spread <= 0) return null;
    return -(n * sumSX - sumS * sumX) / spread / halfHeight;
}

// What the screen shows of the page, in device pixels, as RGBA bytes.
async function screenPixels(page) {
    const png = await page.screenshot({ encoding: 'base64' });
    return page.evaluate(async (data) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const bytes = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return { width: bitmap.width, height: bitmap.height, base64: btoa(text) };
    }, png);
}

// The rows of the screen where the pixels' widths alternate: in each row, the
// runs of pixels each within a level of the one before (a level being the
// smooth rule's rounding), and in them the longest stretch whose lengths go
// one and two by turns (1, 2, 1, 2, ...), as a picture enlarged 1.5 times by
// whole pixels shows it. Returns the rows whose stretch covers more than
// `most` pixels, with the worst. (The page as it was, with a canvas of CSS
// pixels at a ratio of 1.5, had 116 of its 600 rows over 24 pixels, the worst
// over 44; the canvas of device pixels none over 13.)
function alternatingRows(bytes, width, height, most) {
    const rows = [];
    let worst = { row: -1, pixels: 0 };
    for (let y = 0; y < height; y++) {
        const runs = [];
        let length = 1;
        for (let x = 1; x <= width; x++) {
            const same = x < width && [0, 1, 2].every((c) => Math.abs(bytes[(y * width + x) * 4 + c] -
                bytes[(y * width + x - 1) * 4 + c]) <= 1);
            if (same) { length++; continue; }
            runs.push(length);
            length = 1;
        }
        let longest = 0, stretch = 0, pixels = 0;
        for (let i = 0; i < runs.length; i++) {
            const alternates = runs[i] <= 2 && i > 0 && runs[i - 1] <= 2 && runs[i] !== runs[i - 1];
            stretch = alternates ? stretch + runs[i] : runs[i] <= 2 ? runs[i] : 0;
            pixels = Math.max(pixels, stretch);
            longest = Math.max(longest, pixels);
        }
        if (longest > worst.pixels) worst = { row: y, pixels: longest };
        if (longest > most) rows.push(y);
    }
    return { rows, worst };
}

const state = (page) => page.evaluate(() => (window.portena ? { ...window.portena } : null));

// How long a wait for what must happen goes on before the check fails: long
// enough that only a stall gets there, however busy the machine.
const giveUpSeconds = 60;

async function waitFor(page, what, predicate, arg) {
    try {
        await page.waitForFunction(predicate, { polling: 10, timeout: giveUpSeconds * 1000 }, arg);
    } catch (error) {
        throw new Error(`${what}: not after ${giveUpSeconds} s; window.portena is ${JSON.stringify(await state(page))}`);
    }
}

// Held after the ticks at that size and count; a change must first be seen
// to restart (held false) so that the frame read is not the one before it.
async function waitHeld(page, count, [width, height]) {
    await waitFor(page, `held at ${width}x${height} with ${count} drops after ${ticks} ticks`,
        (want) => {
            const s = window.portena;
            return s && s.ready && s.held && s.ticks === want.ticks && s.count === want.count &&
                s.width === want.width && s.height === want.height;
        },
        { ticks, count, width, height });
}
const waitRestart = (page) => waitFor(page, 'a restart (held false)', () => window.portena && !window.portena.held);

const others = []; // requests to anything but the page's own file and data: URLs
let own = 0; // the page's own, which shows that the interception ran
const errors = []; // uncaught errors of the pages that have WebAssembly
let browser;

// testHooks: the page opened for a test (#test), which takes ?seed= and
// ?ticks=; beforeLoad(page): runs before the page does (a host's script).
async function openPage(query, viewport, { withoutWebAssembly = false, refusableGrowth = false, testHooks = true,
    beforeLoad = null, waitReady = true } = {}) {
    const page = await browser.newPage();
    page.setDefaultTimeout(giveUpSeconds * 1000);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        const url = request.url();
        if (url.replace(/[?#].*$/, '') === pageUrl) own++;
        else if (!url.startsWith('data:')) others.push(url);
        request.continue();
    });
    if (withoutWebAssembly) {
        await page.evaluateOnNewDocument(() => {
            delete window.WebAssembly;
        });
    } else {
        page.on('pageerror', (error) => errors.push(`${query}: ${error.message}`));
    }
    // A browser out of memory, once window.refuseGrowth is set: the engine's
    // memory no longer grows.
    if (refusableGrowth) {
        await page.evaluateOnNewDocument(() => {
            const grow = WebAssembly.Memory.prototype.grow;
            WebAssembly.Memory.prototype.grow = function (pages) {
                if (window.refuseGrowth) throw new RangeError('the test refuses to grow the memory');
                return grow.call(this, pages);
            };
        });
    }
    await page.setViewport({ deviceScaleFactor: 1, ...viewport });
    if (beforeLoad) await beforeLoad(page);
    await page.goto(`${pageUrl}?${query}${testHooks ? '#test' : ''}`);
    if (!withoutWebAssembly && waitReady)
        await waitFor(page, 'ready', () => window.portena && window.portena.ready === true);
    return page;
}

// One page at a time: a page opened later hides the one before it.
async function withPage(query, viewport, check, options) {
    const page = await openPage(query, viewport, options);
    try {
        await check(page);
    } finally {
        await page.close();
    }
}

const at640 = { width: 640, height: 400 };
const held32 = `seed=${seed}&count=32&ticks=${ticks}`;
// The largest square canvas within the cap of 3840 x 2160 pixels.
const capSide = Math.sqrt(3840 * 2160);

// A digest of the canvas's pixels, read in the page.
const canvasDigest = (page) => page.evaluate(() => {
    const canvas = document.getElementById('portena');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const words = new Uint32Array(data.buffer);
    let hash = 2166136261;
    for (let i = 0; i < words.length; i++) hash = Math.imul(hash ^ words[i], 16777619);
    return hash >>> 0;
});
const ticksPast = (page, n) =>
    waitFor(page, `more than ${n} ticks`, (m) => window.portena.ticks > m || window.portena.held, n);
// Two of the browser's frames: a host's count is taken at the page's next one.
const nextFrames = (page) => page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Wallpaper Engine's properties that carry no count, as the page's source of
// the listener's argument: each keeps the count.
const malformedProperties = ['null', '', 'undefined', '5', "'count'", '{count: null}', '{count: 5}', '{count: {}}',
    '{count: {text: 12}}', '[]'];
// Every host call given values that throw when read (a Proxy whose every
// trap throws, getters that throw), as the page's source, with the count
// after it: a value that cannot be read is none, so each keeps the page's 32,
// but Lively's count, which is no number, gives the default (and so comes last).
const trap = 'new Proxy({}, new Proxy({}, { get: () => () => { throw new Error("a trap"); } }))';
const hostileCalls = [
    [`window.wallpaperPropertyListener.applyUserProperties(${trap})`, 32],
    [`window.wallpaperPropertyListener.applyUserProperties({ count: ${trap} })`, 32],
    ['window.wallpaperPropertyListener.applyUserProperties({ count: { get value() { throw 1; } } })', 32],
    [`window.wallpaperPropertyListener.applyGeneralProperties(${trap})`, 32],
    ['window.wallpaperPropertyListener.applyGeneralProperties({ get fps() { throw 1; } })', 32],
    [`window.wallpaperPropertyListener.setPaused(${trap})`, 32],
    [`window.livelyWallpaperPlaybackChanged(${trap})`, 32],
    ['window.livelyWallpaperPlaybackChanged({ get IsPaused() { throw 1; } })', 32],
    [`window.livelyPropertyListener(${trap}, ${trap})`, 32],
    [`window.livelyPropertyListener('count', ${trap})`, 4],
];

// The count's rule: [address or setting text, drops].
const countTable = [['12', 12], ['5.5', 6], ['+5', 5], [' 5 ', 5], ['1e1', 10], ['1.2e1', 12], ['1e9', 32],
    ['99999999999999999999', 32], ['0', 1], ['-3', 1], ['-0.4', 1], ['abc', 4], ['', 4], ['0x10', 4], ['5x', 4],
    ['Infinity', 4]];
// The same as numbers, as the programs' sliders send them.
const numberTable = [['12', 12], ['5.5', 6], ['1e21', 32], ['0', 1], ['-7', 1], ['NaN', 4], ['Infinity', 4]];
// The two listeners, each called with a count (run in the page).
const hosts = [
    ['Lively Wallpaper', (n) => window.livelyPropertyListener('count', n)],
    ['Wallpaper Engine', (n) => window.wallpaperPropertyListener.applyUserProperties({ count: { type: 'slider', value: n } })],
];
// Their pause calls, each with true to pause and false to resume (run in the page).
const pausers = [
    ['Wallpaper Engine\'s setPaused', (paused) => window.wallpaperPropertyListener.setPaused(paused)],
    ['Lively Wallpaper\'s livelyWallpaperPlaybackChanged',
        (paused) => window.livelyWallpaperPlaybackChanged(JSON.stringify({ IsPaused: paused }))],
];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Calls one of those in the page and returns its state right after.
const callThenState = (page, call, argument) => page.evaluate((source, value) => {
    new Function('value', `(${source})(value)`)(value);
    return { ...window.portena };
}, call.toString(), argument);
// The page's timers still to come, counted by a wrapper of its setTimeout
// (window.pendingTimers()), installed before the page runs.
const countPendingTimers = (page) => page.evaluateOnNewDocument(() => {
    const pending = new Set();
    const set = window.setTimeout, clear = window.clearTimeout;
    window.setTimeout = (callback, delay, ...rest) => {
        const id = set(() => {
            pending.delete(id);
            callback(...rest);
        }, delay);
        pending.add(id);
        return id;
    };
    window.clearTimeout = (id) => {
        pending.delete(id);
        clear(id);
    };
    window.pendingTimers = () => pending.size;
});
// From now on, when each tick comes by the page's clock: window.tickTimes.
const recordTicks = (page) => page.evaluate(() => {
    const s = window.portena;
    let ticks = s.ticks;
    window.tickTimes = [];
    Object.defineProperty(s, 'ticks', { enumerable: true, configurable: true, get: () => ticks,
        set: (value) => {
            ticks = value;
            window.tickTimes.push(performance.now());
        } });
});

const cases = [
    ['the frame held at 640x400 is the core\'s', () => withPage(held32, at640, async (page) => {
        await waitHeld(page, 32, [640, 400]);
        const s = await state(page);
        if (s.seed !== seed) throw new Error(`portena.seed is ${s.seed}, not ${seed}`);
        await checkFrame(page, 32, [[640, 400]]);
    })],
    ['resized to 520x300, the frame is the core\'s after both sizes in turn', () =>
        withPage(held32, at640, async (page) => {
            await waitHeld(page, 32, [640, 400]);
            await page.setViewport({ width: 520, height: 300, deviceScaleFactor: 1 });
            await waitRestart(page);
            await waitHeld(page, 32, [520, 300]);
            await checkFrame(page, 32, [[640, 400], [520, 300]]);
        })],
    // The canvas has the device's pixels, each shown as one: the picture
    // smooth at every pixel, the drops at their CSS size from frames scaled
    // to it, and no pixel widths alternating as a picture enlarged by whole
    // pixels would show them.
    ...[[2, 128], [1.5, 96]].map(([ratio, cell]) => [`at a device pixel ratio of ${ratio} the canvas has the ` +
        `device's ${640 * ratio}x${400 * ratio} pixels, drops of ${cell}, shown one to one with no widths alternating`,
    () => withPage(held32, { ...at640, deviceScaleFactor: ratio }, async (page) => {
        const size = [640 * ratio, 400 * ratio];
        await waitHeld(page, 32, size);
        const box = await page.evaluate(() => {
            const r = document.getElementById('portena').getBoundingClientRect();
            return { ratio: devicePixelRatio, width: r.width, height: r.height, left: r.left, top: r.top,
                cell: window.portena.cell };
        });
        const want = { ratio, width: 640, height: 400, left: 0, top: 0, cell };
        if (JSON.stringify(box) !== JSON.stringify(want))
            throw new Error(`the canvas's box is ${JSON.stringify(box)}, not ${JSON.stringify(want)}`);
        const canvas = await checkFrame(page, 32, [[...size, cell]]);
        const screen = await screenPixels(page);
        if (screen.width !== size[0] || screen.height !== size[1])
            throw new Error(`the screen is ${screen.width}x${screen.height}, not ${size.join('x')}`);
        const shown = Buffer.from(screen.base64, 'base64');
        let differing = 0;
        for (let i = 0; i < shown.length; i++) differing += Math.abs(shown[i] - canvas[i]) > 1;
        if (differing) throw new Error(`${differing} bytes of the screen are not the canvas's`);
        const { rows, worst } = alternatingRows(shown, size[0], size[1], 24);
        if (rows.length)
            throw new Error(`${rows.length} rows alternate pixel widths over more than 24 pixels, the worst ` +
                `row ${worst.row} over ${worst.pixels}`);
    })]),
    ['the ratio changed from 1 to 2 at the same CSS size (another screen), the canvas follows it', () =>
        withPage(held32, at640, async (page) => {
            await waitHeld(page, 32, [640, 400]);
            await page.setViewport({ ...at640, deviceScaleFactor: 2 });
            await waitRestart(page);
            await waitHeld(page, 32, [1280, 800]);
            await checkFrame(page, 32, [[640, 400], [1280, 800, 128]]);
        })],
    // The picture in its own shape, the drops over the whole canvas either
    // way: the picture alone, held before the first tick, is the oracle's,
    // and its sun as round as the picture's, or stretched as today.
    ...[[1920, 1080, false, 1], [1080, 1920, false, 1], [1920, 1080, true, (1920 / 640) / (1080 / 480)],
        [1080, 1920, true, (1080 / 640) / (1920 / 480)]].map(([width, height, stretch, aspect]) => [
        `at ${width}x${height}${stretch ? ' with ?fit=stretch' : ''} the sun's width : height is ` +
            `${aspect.toFixed(3)}`,
        () => withPage(`seed=${seed}&count=1&ticks=0${stretch ? '&fit=stretch' : ''}`, { width, height },
            async (page) => {
                await waitFor(page, 'held at the first frame', () => window.portena.held);
                const bytes = await checkFrame(page, 1, [[width, height]], { stretch, held: 0 });
                const seen = sunAspect(bytes, width, height);
                if (seen === null) throw new Error('no sun on the canvas');
                if (Math.abs(seen / aspect - 1) > 0.05)
                    throw new Error(`the sun's width : height is ${seen.toFixed(3)}, not ${aspect.toFixed(3)}`);
            })]),
    // One rule for the count, as the address and both listeners take it.
    ...countTable.map(([text, count]) => [`?count=${JSON.stringify(text)} gives ${count} drops`,
        () => withPage(`count=${encodeURIComponent(text)}`, at640, async (page) => {
            const s = await state(page);
            if (s.count !== count) throw new Error(`portena.count is ${s.count}`);
        })]),
    ...hosts.map(([name, call], i) => [`${name}'s listener sets ${5 + 4 * i} drops: the core's frame of them`, () =>
        withPage(held32, at640, async (page) => {
            const count = 5 + 4 * i;
            await waitHeld(page, 32, [640, 400]);
            await page.evaluate(call, count);
            await waitRestart(page);
            await waitHeld(page, count, [640, 400]);
            await checkFrame(page, count, [[640, 400]]);
        })]),
    ['no count in the address gives the default, 4 drops', () => withPage('', at640, async (page) => {
        const s = await state(page);
        if (s.count !== 4) throw new Error(`portena.count is ${s.count}`);
    })],
    ...hosts.map(([name, call]) => [`${name}'s listener takes the count by the same rule, as text and as a number`,
        () => withPage(`seed=${seed}&count=32`, at640, async (page) => {
            const wrong = [];
            const values = [...countTable, ...numberTable.map(([text, count]) => [Number(text), count])];
            for (const [value, count] of values) {
                // Away from the count first, so that each value is seen to set it.
                await page.evaluate(call, count === 2 ? 3 : 2);
                await nextFrames(page);
                await page.evaluate(call, value);
                await nextFrames(page);
                const s = await state(page);
                if (s.count !== count) wrong.push(`${JSON.stringify(value)} (${typeof value}): ${s.count}, not ${count}`);
            }
            if (wrong.length) throw new Error(wrong.join('; '));
        })]),
    // As a host calls them: from a handler of the load event that its
    // script, run before the page's, installed, long before the engine runs;
    // the last of several calls wins. Also with the CPU four times slower.
    ...[1, 4].flatMap((slowdown) => hosts.map(([name, call]) => [`${name}'s listener called at the load event ` +
        `(CPU ${slowdown}x slower) sets 12 drops once the engine runs`,
    () => withPage(`seed=${seed}`, at640, async (page) => {
        await waitFor(page, 'ready', () => window.portena && window.portena.ready === true);
        const s = await state(page);
        const seen = await page.evaluate(() => window.calledAtLoad);
        if (seen !== 'called') throw new Error(`the listener at the load event: ${seen}`);
        if (s.count !== 12) throw new Error(`portena.count is ${s.count}, not 12`);
        if (s.resizes !== 1) throw new Error(`the page started ${s.resizes} times, not once`);
    }, {
        waitReady: false,
        beforeLoad: async (page) => {
            if (slowdown > 1) await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate',
                { rate: slowdown });
            await page.evaluateOnNewDocument((source) => {
                const listen = new Function('n', `(${source})(n)`);
                window.addEventListener('load', () => {
                    try {
                        listen(7);
                        listen(12);
                        window.calledAtLoad = 'called';
                    } catch (error) {
                        window.calledAtLoad = String(error);
                    }
                });
            }, call.toString());
        },
    })])),
    ...hosts.map(([name, call]) => [`${name}'s listener with the count that the page has changes nothing`,
        () => withPage(held32, at640, async (page) => {
            await waitHeld(page, 32, [640, 400]);
            const before = await canvasDigest(page);
            for (const value of [32, '32', 32.4, ' 3.2e1 ']) await page.evaluate(call, value);
            await nextFrames(page);
            const s = await state(page);
            if (!s.held || s.ticks !== ticks || s.resizes !== 1 || await canvasDigest(page) !== before)
                throw new Error(`the drops started again: ${JSON.stringify(s)}`);
        })]),
    // The wallpaper programs pause the page (a full-screen game, a battery
    // saver): no tick, no frame change and no wake-up for a second, then on.
    // The pause asks for one frame, which sees it and asks for nothing more:
    // the second is looked at from then on.
    ...pausers.map(([name, pause]) => [`${name} pauses the ticks and resumes them`,
        () => withPage(`seed=${seed}&count=32`, at640, async (page) => {
            await ticksPast(page, 2);
            const atPause = await callThenState(page, pause, true);
            await waitFor(page, 'the frame after the pause', (n) => window.portena.frames > n, atPause.frames);
            const before = { ...(await state(page)), digest: await canvasDigest(page) };
            await sleep(1000);
            const after = { ...(await state(page)), digest: await canvasDigest(page) };
            if (after.ticks !== before.ticks || after.digest !== before.digest || after.frames !== before.frames ||
                after.timers !== before.timers)
                throw new Error(`paused, from ${JSON.stringify(before)} to ${JSON.stringify(after)} in 1 s`);
            await page.evaluate(pause, false);
            await ticksPast(page, after.ticks + 2);
        })]),
    // Wallpaper Engine's frame-rate limit: below ten the ticks follow it, at
    // ten or more (and at 0, no limit) they stay ten a second. By the page's
    // clock, from the limit on: never faster than its period (a tick comes
    // at most 16 ms early against the schedule, whose lateness the next
    // makes up; 100 ms more for the tick's own time as recorded), and ten in
    // a row, within the give-up, as close as that period and a quarter of
    // it: a busy machine makes ticks late, never early.
    ['Wallpaper Engine\'s frame-rate limit of 5 gives 5 ticks a second; of 30, ten again', () =>
        withPage(`seed=${seed}&count=32`, at640, async (page) => {
            await recordTicks(page);
            const rates = [];
            for (const [fps, period] of [[5, 200], [30, 100]]) {
                await page.evaluate((n) => {
                    window.wallpaperPropertyListener.applyGeneralProperties({ fps: n });
                    window.tickTimes = [];
                }, fps);
                const closest = 9 * period + period / 4;
                await waitFor(page, `ten ticks within ${closest} ms at a limit of ${fps}`, (most) => {
                    const t = window.tickTimes;
                    for (let i = 0; i + 9 < t.length; i++) if (t[i + 9] - t[i] <= most) return true;
                    return false;
                }, closest);
                const times = await page.evaluate(() => window.tickTimes);
                for (let i = 0; i < times.length; i++)
                    for (let j = i + 1; j < times.length; j++)
                        if (times[j] - times[i] < (j - i) * period - 132)
                            throw new Error(`${j - i} ticks in ${(times[j] - times[i]).toFixed(0)} ms at a limit ` +
                                `of ${fps}: faster than one each ${period} ms`);
                rates.push(`${((times.length - 1) * 1000 / (times[times.length - 1] - times[0])).toFixed(2)} ` +
                    `at a limit of ${fps}`);
            }
            console.log(`  ticks a second: ${rates.join(', ')}`);
        })],
    // Far below a tick a minute, the sleep between ticks overflowed
    // setTimeout's 32-bit delay, which then fires at once: a timer every frame.
    ['Wallpaper Engine\'s frame-rate limit of 1e-300 or 1e-8 runs at most one timer a tick; of 0, ticks again', () =>
        withPage(`seed=${seed}&count=32`, at640, async (page) => {
            await ticksPast(page, 2);
            for (const fps of [1e-300, 1e-8]) {
                await page.evaluate((n) => window.wallpaperPropertyListener.applyGeneralProperties({ fps: n }), fps);
                // A busy machine runs fewer frames and timers, never more: it cannot make this fail.
                await sleep(200);
                const before = await state(page);
                await sleep(2000);
                const after = await state(page);
                const [ticks, timers, frames] = ['ticks', 'timers', 'frames'].map((k) => after[k] - before[k]);
                console.log(`  at a limit of ${fps}: ${ticks} ticks, ${timers} timers, ${frames} frames in 2 s`);
                if (timers > ticks + 1 || frames > ticks + 1)
                    throw new Error(`at a limit of ${fps}, ${timers} timers and ${frames} frames for ${ticks} ticks in 2 s`);
            }
            const { ticks } = await state(page);
            await page.evaluate(() => window.wallpaperPropertyListener.applyGeneralProperties({ fps: 0 }));
            await ticksPast(page, ticks + 2);
        })],
    // A host may send counts far faster than the engine restarts: the last
    // one sent before a frame wins, so calls in one task restart it once.
    ['20000 rounds of every host call, the count alternating between both programs, take a few seconds at most ' +
        'and restart the page once, with the last count: the core\'s frame of it at 1920x1080', () =>
        withPage(held32, { width: 1920, height: 1080 }, async (page) => {
            await waitHeld(page, 32, [1920, 1080]);
            const before = await state(page);
            const rounds = 20000;
            const { milliseconds, last } = await page.evaluate((n) => {
                const engine = window.wallpaperPropertyListener;
                const start = performance.now();
                let count = 0;
                for (let i = 0; i < n; i++) {
                    window.livelyPropertyListener('count', 2 + i % 7);
                    count = 5 + i % 9;
                    engine.applyUserProperties({ count: { type: 'slider', value: count } });
                    engine.applyGeneralProperties({ fps: i % 2 ? 30 : 0 });
                    engine.setPaused(i % 2 === 0);
                    window.livelyWallpaperPlaybackChanged(JSON.stringify({ IsPaused: false }));
                }
                return { milliseconds: performance.now() - start, last: count };
            }, rounds);
            console.log(`  ${rounds} rounds of 5 host calls in ${milliseconds.toFixed(0)} ms`);
            // Only a stall reaches this: the calls take well under a second here.
            if (milliseconds > 60000) throw new Error(`${rounds} rounds of host calls took ${milliseconds} ms`);
            await waitRestart(page);
            await waitHeld(page, last, [1920, 1080]);
            const restarts = (await state(page)).resizes - before.resizes;
            if (restarts !== 1) throw new Error(`the calls of one task restarted the page ${restarts} times, not once`);
            await checkFrame(page, last, [[1920, 1080]]);
        })],
    ['twenty resizes in a row make at most one new canvas a frame', () =>
        withPage(`seed=${seed}&count=32`, at640, async (page) => {
            const before = await state(page);
            const cdp = await page.createCDPSession();
            await Promise.all(Array.from({ length: 20 }, (_, i) => cdp.send('Emulation.setDeviceMetricsOverride',
                { width: 1200 + 20 * i, height: 700 + 10 * i, deviceScaleFactor: 1, mobile: false })));
            await waitFor(page, 'the last size', () => window.portena.width === 1580 && window.portena.height === 890);
            const after = await state(page);
            const resizes = after.resizes - before.resizes, frames = after.frames - before.frames;
            console.log(`  ${resizes} new canvases in ${frames} frames`);
            if (resizes > frames) throw new Error(`${resizes} new canvases in ${frames} frames`);
        })],
    ['over a page as big as the screen the pointer is hidden; in a smaller window it shows', () =>
        withPage(`seed=${seed}&count=4`, at640, async (page) => {
            const pointer = () => page.evaluate(() => getComputedStyle(document.getElementById('portena')).cursor);
            const cdp = await page.createCDPSession();
            const show = async (width, screenWidth) => {
                await cdp.send('Emulation.setDeviceMetricsOverride', { width, height: 400, deviceScaleFactor: 1,
                    mobile: false, screenWidth, screenHeight: 400 });
                await waitFor(page, `a page of ${width} on a screen of ${screenWidth}`,
                    (w) => window.portena.width === w[0] && screen.width === w[1], [width, screenWidth]);
                return pointer();
            };
            const whole = await show(630, 630);
            const window = await show(640, 1920);
            if (whole !== 'none' || window !== 'auto')
                throw new Error(`the pointer is "${whole}" over the whole screen, "${window}" in a window`);
        })],
    // Until the engine runs (here: never), the page shows the picture's
    // colours from top to bottom, not black.
    ['before the first frame the page shows the picture\'s colours', () =>
        withPage(`seed=${seed}`, { width: 640, height: 360 }, async (page) => {
            const shown = Buffer.from((await screenPixels(page)).base64, 'base64');
            const picture = expectedFrame(1, [[640, 360]], { held: 0 });
            const bands = 8, far = [];
            for (let band = 0; band < bands; band++) {
                const mean = (pixel) => {
                    const sum = [0, 0, 0];
                    for (let y = band * 45; y < (band + 1) * 45; y++)
                        for (let x = 0; x < 640; x++) pixel(y * 640 + x).forEach((v, c) => { sum[c] += v; });
                    return sum.map((v) => v / (45 * 640));
                };
                const seen = mean((i) => [shown[4 * i], shown[4 * i + 1], shown[4 * i + 2]]);
                const want = mean((i) => { const p = picture.readUInt32LE(4 * i); return [p >> 16 & 255, p >> 8 & 255, p & 255]; });
                if (seen.some((v, c) => Math.abs(v - want[c]) > 24)) far.push(`band ${band}: ${seen.map(Math.round)} ` +
                    `beside the picture's ${want.map(Math.round)}`);
            }
            if (far.length) throw new Error(far.join('; '));
        }, {
            waitReady: false,
            beforeLoad: (page) => page.evaluateOnNewDocument(() => {
                const never = () => new Promise(() => {});
                WebAssembly.instantiate = never;
                WebAssembly.instantiateStreaming = never;
            }),
        })],
    ['without #test the address\'s test hooks do nothing: ?ticks=0&seed=1 ticks on with drops of its own', () =>
        withPage('ticks=0&seed=1&count=4', at640, async (page) => {
            await ticksPast(page, 3);
            const s = await state(page);
            if (s.held || s.seed === 1) throw new Error(`the hooks worked: ${JSON.stringify(s)}`);
        }, { testHooks: false })],
    [`at 16384x16384 the canvas is ${capSide}x${capSide}, enlarged to the viewport, and shows the core's frame ` +
        `with drops of their CSS size (cells of ${Math.round(64 * capSide / 16384)}), ticking`,
    () => withPage(held32, { width: 16384, height: 16384 }, async (page) => {
            const first = await canvasDigest(page);
            await ticksPast(page, (await state(page)).ticks + 2);
            if (await canvasDigest(page) === first) throw new Error('the canvas did not change over 3 ticks');
            const box = await page.evaluate(() => {
                const r = document.getElementById('portena').getBoundingClientRect();
                return { width: r.width, height: r.height };
            });
            if (box.width !== 16384 || box.height !== 16384)
                throw new Error(`the canvas's box is ${box.width}x${box.height}, not the viewport`);
            await waitHeld(page, 32, [capSide, capSide]);
            await checkFrame(page, 32, [[capSide, capSide, Math.round(64 * capSide / 16384)]]);
        })],
    ['without memory for a frame, #no-memory says so on a canvas cleared to black; a frame that fits draws again', () =>
        withPage(`seed=${seed}&count=4`, at640, async (page) => {
            await page.evaluate(() => {
                window.refuseGrowth = true;
            });
            await page.setViewport({ width: 3840, height: 2160, deviceScaleFactor: 1 });
            await waitFor(page, 'failed at 3840x2160', () => window.portena.failed && window.portena.width === 3840);
            const seen = await page.evaluate(() => {
                const canvas = document.getElementById('portena');
                const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
                const message = document.getElementById('no-memory');
                return { visible: !message.hidden && message.getBoundingClientRect().width > 0,
                    text: message.textContent, clear: data.every((byte, i) => i % 4 === 3 || byte === 0),
                    ticks: window.portena.ticks };
            });
            if (!seen.visible || !seen.text.includes('memory') || !/[\u3040-\u30ff\u4e00-\u9fff]/.test(seen.text))
                throw new Error(`no visible #no-memory in Japanese and English: ${JSON.stringify(seen.text)}`);
            if (!seen.clear) throw new Error('the canvas is not cleared to black');
            if (seen.ticks !== 0) throw new Error(`${seen.ticks} ticks ran without a frame`);
            await page.setViewport(at640);
            await waitFor(page, 'ticking at 640x400', () => !window.portena.failed && window.portena.ticks > 2 &&
                document.getElementById('no-memory').hidden);
        }, { refusableGrowth: true })],
    [`Wallpaper Engine's listener keeps the count for (${malformedProperties.join('), (')})`, () =>
        withPage(held32, at640, async (page) => {
            await waitHeld(page, 32, [640, 400]);
            const wrong = [];
            for (const argument of malformedProperties) {
                const thrown = await page.evaluate(`(() => {
                    try {
                        window.wallpaperPropertyListener.applyUserProperties(${argument});
                        return null;
                    } catch (error) {
                        return String(error);
                    }
                })()`);
                const s = await state(page);
                if (thrown || s.count !== 32 || !s.held)
                    wrong.push(`(${argument}): ${thrown || `count ${s.count}, held ${s.held}`}`);
            }
            if (wrong.length) throw new Error(wrong.join('; '));
        })],
    ['every host call given values that throw when read throws nothing into its caller, and keeps the count ' +
        'but for Lively\'s count, which is no number', () =>
        withPage(`seed=${seed}&count=32`, at640, async (page) => {
            const wrong = [];
            for (const [call, count] of hostileCalls) {
                const thrown = await page.evaluate(`(() => {
                    try {
                        ${call};
                        return null;
                    } catch (error) {
                        return String(error);
                    }
                })()`);
                await nextFrames(page);
                const s = await state(page);
                if (thrown !== null || s.count !== count)
                    wrong.push(`${call.replaceAll(trap, 'trap')}: ${thrown !== null ? `threw ${thrown}` : `count ${s.count}, not ${count}`}`);
            }
            if (wrong.length) throw new Error(wrong.join('; '));
            await ticksPast(page, (await state(page)).ticks + 2);
        })],
    // Hidden, a timer that was to come still fires and asks for a frame,
    // which a hidden page never gets: the 2 s are looked at from then on.
    ['no tick nor wake-up while the window is minimized (hidden) for 2 s, ticks again once it is back', () =>
        withPage(`seed=${seed}&count=4`, at640, async (page) => {
            await waitFor(page, 'ticking', () => window.portena.ticks >= 3);
            const cdp = await page.createCDPSession();
            const { windowId } = await cdp.send('Browser.getWindowForTarget');
            const show = (windowState) => cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState } });
            let before, after;
            await show('minimized');
            try {
                await waitFor(page, 'hidden, no timer to come',
                    () => document.hidden && document.visibilityState === 'hidden' && window.pendingTimers() === 0);
                before = await state(page);
                await sleep(2000);
                after = await state(page);
            } finally {
                await show('normal');
            }
            // No tick, and not even a frame or timer that woke the page to look at the time.
            if (after.ticks !== before.ticks || after.frames !== before.frames || after.timers !== before.timers)
                throw new Error(`in 2 s hidden the ticks went from ${before.ticks} to ${after.ticks}, the frames ` +
                    `from ${before.frames} to ${after.frames}, the timers from ${before.timers} to ${after.timers}`);
            await waitFor(page, 'ticking once visible', (n) => !document.hidden && window.portena.ticks > n, after.ticks);
        }, { beforeLoad: countPendingTimers })],
    ['without WebAssembly, #no-webassembly says so in Japanese and English', () =>
        withPage('', at640, async (page) => {
            const message = await page.waitForSelector('#no-webassembly', { visible: true,
                timeout: giveUpSeconds * 1000 }).catch(() => null);
            if (!message) throw new Error(`no visible #no-webassembly after ${giveUpSeconds} s`);
            const text = await message.evaluate((e) => e.textContent);
            if (!text.includes('WebAssembly') || !/[\u3040-\u30ff\u4e00-\u9fff]/.test(text))
                throw new Error(`its text lacks "WebAssembly" or Japanese: ${JSON.stringify(text)}`);
        }, { withoutWebAssembly: true })],
    ['no page asked for another file or host, nor threw', async () => {
        if (!own) throw new Error('not even the page\'s own file was seen: the interception did not run');
        if (others.length) throw new Error(`${others.length} requests: ${[...new Set(others)].join(' ')}`);
        if (errors.length) throw new Error(`uncaught: ${errors.join('; ')}`);
    }],
];

let failed = 0;
let broken = '';
try {
    browser = await puppeteer.launch({
        executablePath: chromium,
        headless: true,
        // Nothing leaves the machine whatever the page asks for.
        args: ['--no-sandbox', '--disable-gpu', '--host-resolver-rules=MAP * ~NOTFOUND'],
        // Nor is anything left in the user's folders (crash reports, caches).
        env: { ...process.env, HOME: scratch, XDG_CONFIG_HOME: scratch, XDG_CACHE_HOME: scratch },
    });
    console.log(`web_page: ${pageUrl} in ${await browser.version()}`);
    for (const [i, [name, check]] of cases.entries()) {
        try {
            await check();
            console.log(`ok ${i + 1} - ${name}`);
        } catch (error) {
            failed++;
            console.log(`not ok ${i + 1} - ${name}\n  ${error.message}`);
        }
    }
} catch (error) {
    broken = `chromium (${chromium}) did not run the checks: ${error.message}`;
} finally {
    await browser?.close();
    fs.rmSync(scratch, { recursive: true, force: true });
}
if (broken) fail(broken);
console.log(`web_page: ${cases.length - failed} of ${cases.length} checks passed`);
process.exit(failed ? 1 : 0);
