// What the browser tests share: finding Debian's chromium, a static server on 127.0.0.1, the page's
// console lines with waits for one, a browser of its own for each run, and the checks' tally.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const SKIP = 77;

const tally = { passed: 0, failed: 0 };
function check(ok, what, detail) {
  if (ok) { tally.passed++; console.log('ok   ' + what); } else { tally.failed++; console.log('FAIL ' + what + (detail ? ': ' + detail : '')); }
  return ok;
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim(); } catch (e) { /* next */ }
  }
  return null;
}

// A static server for a folder on 127.0.0.1 (an unused port); routes may answer some paths first
// (a function (req, res) returning true when it answered).
function serve(dir, routes) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.ttf': 'font/ttf', '.zip': 'application/zip', '.json': 'application/json' };
  const server = http.createServer((req, res) => {
    if (routes && routes(req, res)) return;
    const url = decodeURIComponent(req.url.split('?')[0]);
    const rel = url === '/' ? 'index.html' : url.replace(/^\/+/, '');
    const file = path.join(dir, rel);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The page's console lines, with waits for one that matches.
class Console {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    page.on('console', (m) => {
      const t = m.text();
      this.lines.push(t);
      if (process.env.LEXMORA_WEB_TEST_LOG) console.log('  console: ' + t);
      this.waiters = this.waiters.filter((w) => { if (w.re.test(t)) { w.resolve(t); return false; } return true; });
    });
    page.on('pageerror', (e) => this.lines.push('pageerror: ' + e.message));
  }
  wait(re, ms, from = 0) {
    const seen = this.lines.slice(from).find((t) => re.test(t));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve) => {
      const w = { re, resolve };
      this.waiters.push(w);
      setTimeout(() => { this.waiters = this.waiters.filter((x) => x !== w); resolve(null); }, ms);
    });
  }
  // The game's error lines since a line number.
  errors(from = 0) {
    return this.lines.slice(from).filter((t) => /^error: |^exception: |^pageerror: |the game stopped/.test(t));
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts chromium once to see that it can run here; then launch(contextOptions) gives a browser of its
// own on a fresh profile folder, and cleanup() removes the folders. null (after a SKIP line) when it
// cannot start.
async function browsers() {
  let chromium;
  try { ({ chromium } = require('playwright-core')); } catch (e) {
    console.log('FAIL: playwright-core is not installed: scripts/install-deps installs it (npm ci)');
    process.exit(1);
  }
  const exe = findChromium();
  if (!exe) { console.log('SKIP: there is no chromium on PATH (Debian package chromium)'); return null; }
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox needs a user of its own; as root it cannot start with it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) flags.push('--no-sandbox');
  const profiles = [];
  const launch = (context) => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lexmora-chromium-'));
    profiles.push(profile);
    return chromium.launchPersistentContext(profile, Object.assign({ executablePath: exe, headless: true, args: flags, timeout: 60000 }, context));
  };
  const cleanup = () => { for (const p of profiles) fs.rmSync(p, { recursive: true, force: true }); };
  try {
    const probe = await launch({});
    await probe.close();
  } catch (e) {
    console.log('SKIP: chromium (' + exe + ') cannot start here: ' + String(e.message).split('\n')[0]);
    cleanup();
    return null;
  }
  return { launch, cleanup };
}

module.exports = { SKIP, tally, check, serve, Console, sleep, browsers };
