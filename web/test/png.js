// Reads the browser's screenshots (8-bit RGB or RGBA PNG, not interlaced)
// and measures regions of them given as fractions of the picture.
'use strict';

const zlib = require('zlib');

function decodePng(bytes) {
  let offset = 8; // the signature
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('ascii', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, not interlaced PNGs');
      colourType = body[9];
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[colourType];
  if (!channels) throw new Error(`PNG colour type ${colourType} is not read here`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x++)
      for (let c = 0; c < 3; c++) pixels[(y * width + x) * 3 + c] = line[x * channels + c];
    previous = line;
  }
  return { width, height, pixels };
}

function box(image, r) {
  const clamp = (v, max) => Math.max(0, Math.min(max, Math.round(v)));
  return {
    x0: clamp(r.x0 * image.width, image.width), y0: clamp(r.y0 * image.height, image.height),
    x1: clamp(r.x1 * image.width, image.width), y1: clamp(r.y1 * image.height, image.height),
  };
}

// Mean channels, mean brightness, the number of distinct colours.
function regionStats(image, region) {
  const b = box(image, region);
  let r = 0, g = 0, bl = 0, n = 0;
  const colours = new Set();
  for (let y = b.y0; y < b.y1; y++)
    for (let x = b.x0; x < b.x1; x++) {
      const i = (y * image.width + x) * 3;
      r += image.pixels[i];
      g += image.pixels[i + 1];
      bl += image.pixels[i + 2];
      colours.add((image.pixels[i] << 16) | (image.pixels[i + 1] << 8) | image.pixels[i + 2]);
      n++;
    }
  if (n === 0) return { r: 0, g: 0, b: 0, mean: 0, colours: 0 };
  return {
    r: Math.round(r / n), g: Math.round(g / n), b: Math.round(bl / n),
    mean: Math.round((r + g + bl) / (3 * n)), colours: colours.size,
  };
}

// Pixels of the region that differ clearly between two pictures of one size.
function changedPixels(a, b, region) {
  const r = box(a, region);
  let changed = 0;
  for (let y = r.y0; y < r.y1; y++)
    for (let x = r.x0; x < r.x1; x++) {
      const i = (y * a.width + x) * 3;
      const d = Math.max(Math.abs(a.pixels[i] - b.pixels[i]), Math.abs(a.pixels[i + 1] - b.pixels[i + 1]),
        Math.abs(a.pixels[i + 2] - b.pixels[i + 2]));
      if (d > 48) changed++;
    }
  return changed;
}

module.exports = { decodePng, regionStats, changedPixels };
