// unpack_emoji_set: writes every emoji of an icon set in IconifyJSON form (an npm package such as
// @iconify-json/noto: icons.json, chars.json, info.json) as one SVG file per emoji, so that the picture
// renderer can open the drawing of an emoji by its code points.
//
//   node unpack_emoji_set.mjs --set PACKAGE_DIR --out DIR
//
// DIR/<code points>.svg: the code points in lower-case hex joined by '-', without the emoji variation
// selector U+FE0F ("1f431.svg", "1f468-200d-1f469-200d-1f467.svg"). DIR/emoji-set.txt names the set, its
// version, author and licence; it is written last, so a run that stopped half-way leaves no finished-looking
// folder behind. Files of an earlier run that the set no longer has are removed.

import fs from 'node:fs';
import path from 'node:path';

function fail(message) {
  process.stderr.write(`unpack_emoji_set: ${message}\n`);
  process.exit(1);
}

function parseArgs(argv) {
  const options = {};
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if ((a === '--set' || a === '--out') && i + 1 < argv.length) options[a.slice(2)] = argv[++i];
    else fail(`unknown argument '${a}'\nusage: node unpack_emoji_set.mjs --set PACKAGE_DIR --out DIR`);
  }
  if (!options.set || !options.out) fail('usage: node unpack_emoji_set.mjs --set PACKAGE_DIR --out DIR');
  return options;
}

function readJson(file) {
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch (e) {
    fail(`cannot read ${file} (${e.code || e.message}); run scripts/install-deps, which installs the emoji set with npm`);
  }
  try {
    return JSON.parse(text);
  } catch (e) {
    fail(`${file} is not valid JSON: ${e.message}`);
  }
}

const escapeAttribute = (s) => String(s).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

// The icon of a name, following aliases to their parent. Aliases that transform their parent (flip,
// rotate) have no plain drawing of their own and are left out.
function resolve(set, name) {
  const seen = new Set();
  let current = name;
  while (!set.icons[current]) {
    const alias = set.aliases && set.aliases[current];
    if (!alias || seen.has(current)) return null;
    if (Object.keys(alias).some((k) => k !== 'parent')) return null;
    seen.add(current);
    current = alias.parent;
  }
  return set.icons[current];
}

function svgOf(set, icon) {
  const left = icon.left ?? set.left ?? 0;
  const top = icon.top ?? set.top ?? 0;
  const width = icon.width ?? set.width ?? 16;
  const height = icon.height ?? set.height ?? 16;
  const box = [left, top, width, height].map(escapeAttribute).join(' ');
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
    `width="${escapeAttribute(width)}" height="${escapeAttribute(height)}" viewBox="${box}">${icon.body}</svg>\n`
  );
}

function normalisedKey(key) {
  const parts = key.toLowerCase().split('-').filter((p) => p !== 'fe0f');
  if (parts.length === 0 || !parts.every((p) => /^[0-9a-f]{1,6}$/.test(p))) return null;
  return parts.map((p) => p.replace(/^0+(?=.)/, '')).join('-');
}

const options = parseArgs(process.argv.slice(2));
const set = readJson(path.join(options.set, 'icons.json'));
const chars = readJson(path.join(options.set, 'chars.json'));
const info = readJson(path.join(options.set, 'info.json'));
const pkg = readJson(path.join(options.set, 'package.json'));
if (!set || typeof set.icons !== 'object') fail(`${options.set}/icons.json has no icons`);

fs.mkdirSync(options.out, { recursive: true });
const stamp = path.join(options.out, 'emoji-set.txt');
fs.rmSync(stamp, { force: true });

const written = new Set();
let skipped = 0;
for (const [key, name] of Object.entries(chars)) {
  const file = normalisedKey(key);
  const icon = file && resolve(set, name);
  if (!icon || typeof icon.body !== 'string') {
    ++skipped;
    continue;
  }
  const target = path.join(options.out, `${file}.svg`);
  const text = svgOf(set, icon);
  // Unchanged drawings keep their files (and their times).
  let old = null;
  try {
    old = fs.readFileSync(target, 'utf8');
  } catch {}
  if (old !== text) fs.writeFileSync(target, text);
  written.add(`${file}.svg`);
}
if (written.size === 0) fail(`${options.set} maps no character to a drawing`);
for (const f of fs.readdirSync(options.out)) {
  if (f.endsWith('.svg') && !written.has(f)) fs.rmSync(path.join(options.out, f));
}

const author = info.author ? `${info.author.name}${info.author.url ? ` (${info.author.url})` : ''}` : 'unknown';
const licence = info.license ? `${info.license.title} (${info.license.spdx})` : pkg.license || 'unknown';
fs.writeFileSync(
  stamp,
  `set: ${info.name || set.prefix}\npackage: ${pkg.name} ${pkg.version}\nauthor: ${author}\nlicence: ${licence}\n` +
    `emoji: ${written.size}\n`,
);
process.stdout.write(`unpack_emoji_set: ${written.size} emoji of ${info.name || set.prefix} (${pkg.name} ${pkg.version})` +
  (skipped ? `, ${skipped} without a plain drawing left out` : '') + '\n');
