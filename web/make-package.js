// node make-package.js ENGINE.js TEMPLATE FRONT.js FOLDER PRODUCT.json: the page
// (TEMPLATE with both scripts inside it, so that it asks for no other file,
// and the picture's colours as its background until the first frame), the
// preview picture beside it (a frame of the engine itself, so the same pixels
// as the page) and the files by which Lively Wallpaper and Wallpaper Engine
// import the folder as a web wallpaper. The count's range and default come
// from the engine, the title, version and maker from the product's facts (a
// tree's product.json).
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const [engineFile, templateFile, frontFile, folder, productFile] = process.argv.slice(2);
const product = JSON.parse(fs.readFileSync(productFile, "utf8"));
const title = product.product;
const description = "汗がランダムな場所に浮かび、夏の絵を流れ落ちます (10 コマ/秒)。 " +
  "Sweat drops bead up at random places on a summer picture and run down it, ten frames a second.";
const countLabel = "汗の数 (sweat drops)";
// The preview shows a 1920 x 1080 screen at a third of its size: the drops too.
const preview = { file: "preview.png", width: 640, height: 360, screenWidth: 1920, count: 12, seed: 20240611, ticks: 24 };
// The page's background: the picture's mean colour in this many bands from top to bottom.
const backgroundBands = 8;
// Lively Wallpaper's LivelyInfo.json as its 2.x releases write it (with Id,
// Tags and Version): AppVersion names the Lively release whose file this is,
// Version is the wallpaper's own, a whole number that grows.
const livelyAppVersion = "2.0.0.0";

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k)
    c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (bytes) => {
  let c = 0xFFFFFFFF;
  for (const b of bytes)
    c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
};
const chunk = (type, data) => {
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
};
// An 8-bit RGB PNG of canvas bytes (R, G, B, A per pixel).
const png = (rgba, width, height) => {
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      for (let c = 0; c < 3; ++c)
        rows[y * (width * 3 + 1) + 1 + x * 3 + c] = rgba[(y * width + x) * 4 + c];
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]), chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
};
// Writes a file whole or not at all: a build cut short leaves no half page.
const writeFile = (name, data) => {
  fs.writeFileSync(path.join(folder, `${name}.part`), data);
  fs.renameSync(path.join(folder, `${name}.part`), path.join(folder, name));
};
const writeJson = (name, value) => writeFile(name, JSON.stringify(value, null, 2) + "\n");

// The picture's mean colour in bands from top to bottom, as a CSS gradient:
// as the page shows it on a screen of 16 : 9, covered in its own shape.
const backgroundOf = (engine) => {
  const width = 160, height = 90;
  engine._portena_start(1, 0, 0);
  engine._portena_resize(width, height, engine._portena_drop_frame_size());
  const rgba = engine.HEAPU8.subarray(engine._portena_canvas(), engine._portena_canvas() + width * height * 4);
  const stops = [];
  for (let band = 0; band < backgroundBands; ++band) {
    const top = Math.floor(band * height / backgroundBands), bottom = Math.floor((band + 1) * height / backgroundBands);
    const sum = [0, 0, 0];
    for (let i = top * width * 4; i < bottom * width * 4; i += 4)
      for (let c = 0; c < 3; ++c) sum[c] += rgba[i + c];
    const hex = sum.map((s) => Math.round(s / ((bottom - top) * width)).toString(16).padStart(2, "0")).join("");
    stops.push(`#${hex} ${((band + 0.5) * 100 / backgroundBands).toFixed(2)}%`);
  }
  return `linear-gradient(${stops.join(", ")})`;
};

// The template with the scripts and the background in place. A "</script"
// inside a script would end its element early: written "<\/script".
const page = (engine) => {
  const script = (file) => fs.readFileSync(file, "utf8").replaceAll("</script", "<\\/script");
  const parts = { ENGINE: script(engineFile), FRONT: script(frontFile), BACKGROUND: backgroundOf(engine) };
  return fs.readFileSync(templateFile, "utf8").replace(/@(ENGINE|FRONT|BACKGROUND)@/g, (_, name) => parts[name]);
};

require(path.resolve(engineFile))().then((engine) => {
  const min = engine._portena_min_count(), max = engine._portena_max_count(), value = engine._portena_default_count();
  fs.mkdirSync(folder, { recursive: true });
  writeFile("index.html", page(engine));

  engine._portena_start(preview.count, preview.seed, 0);
  engine._portena_resize(preview.width, preview.height,
                         Math.round(engine._portena_drop_frame_size() * preview.width / preview.screenWidth));
  for (let i = 0; i < preview.ticks; ++i)
    engine._portena_tick();
  const rgba = engine.HEAPU8.subarray(engine._portena_canvas(),
                                      engine._portena_canvas() + preview.width * preview.height * 4);
  writeFile(preview.file, png(rgba, preview.width, preview.height));

  // Lively Wallpaper: Type 1 is a web page, FileName relative to the folder;
  // Preview would be a moving clip, which the page has none of; the
  // argument has Lively call livelyWallpaperPlaybackChanged when it pauses.
  const [major, minor, patch] = product.version.split(".").map(Number);
  writeJson("LivelyInfo.json", {
    AppVersion: livelyAppVersion, Title: title, Thumbnail: preview.file, Preview: null, Desc: description,
    Author: product.maker, License: product.license.en, Contact: product.homepage, Type: 1, FileName: "index.html",
    Arguments: "--pause-event true", IsAbsolutePath: false, Id: null, Tags: null,
    Version: major * 10000 + minor * 100 + patch,
  });
  writeJson("LivelyProperties.json", {
    count: { type: "slider", text: countLabel, value, min, max, step: 1 },
  });
  // Wallpaper Engine: a web wallpaper with one user property.
  writeJson("project.json", {
    title, description, file: "index.html", preview: preview.file, type: "web",
    general: { properties: { count: { order: 0, text: countLabel, type: "slider", value, min, max, fraction: false } } },
  });
}, (error) => {
  console.error(`make-package: the engine did not start: ${error}`);
  process.exit(1);
});
