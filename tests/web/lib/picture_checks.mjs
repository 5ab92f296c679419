// Checks on the canvas picture that hold whatever theme the game drew: they read the
// theme's materials from the content and compare hues, since light changes brightness.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

/// material name -> [r, g, b] in 0..1, from content/themes.json.
export function themeColours(repo) {
  const colours = {};
  const { themes } = JSON.parse(readFileSync(join(repo, 'content', 'themes.json'), 'utf8'));
  for (const theme of themes)
    for (const part of Object.values(theme))
      if (part && typeof part === 'object' && part.name && part.color) colours[part.name] = part.color;
  return colours;
}

export function sameHue(pixel, material, tolerance = 0.06) {
  const sum = pixel[0] + pixel[1] + pixel[2];
  const total = material[0] + material[1] + material[2];
  if (sum < 30 || total <= 0) return false;
  return [0, 1, 2].every((i) => Math.abs(pixel[i] / sum - material[i] / total) < tolerance);
}

/// The most common colour (to a step of 8 per channel) among the picture's pixels in the
/// rectangle, sampled every `step` pixels, and its share.
export function mostCommon(picture, { x, y, width, height }, step = 4) {
  const counts = new Map();
  let n = 0;
  for (let py = y; py < y + height; py += step) {
    for (let px = x; px < x + width; px += step) {
      const p = picture.at(px, py);
      const key = (p[0] >> 3) << 16 | (p[1] >> 3) << 8 | (p[2] >> 3);
      const entry = counts.get(key) || { count: 0, colour: p };
      entry.count++;
      counts.set(key, entry);
      ++n;
    }
  }
  let best = { count: 0, colour: [0, 0, 0] };
  for (const entry of counts.values()) if (entry.count > best.count) best = entry;
  return { colour: best.colour, share: n ? best.count / n : 0 };
}

export function isBlack(pixel) {
  return pixel[0] < 8 && pixel[1] < 8 && pixel[2] < 8;
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}
