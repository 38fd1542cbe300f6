#!/usr/bin/env node
// The browser build in a real browser: Debian's chromium, driven by playwright-core, against build/web
// served on 127.0.0.1. One run with a mouse in a desktop window, one with touch events in a phone's
// portrait viewport, one with touch on a tablet held sideways (1024 x 768). Each: the page loads and opens
// the home screen (the game's own console lines), play is tapped, a word is solved with a pointer drag on
// the canvas ("found WORD"). The mouse run also turns the sound off in the settings, reloads and finds it
// still off, and saves a screenshot of the board that must not be blank. The tablet's canvas fills the
// page, and when the tablet is turned upright it fills the page again and the game is drawn at its new
// shape. Figures (load to the home screen's first frame, sizes, frame times during a drag) go
// to the output and to figures.json in the output folder.
//
// A third run walks every scene: each one the program has is opened through the page's address
// (?scene=NAME) and left with Escape; from the mode selection each mode is followed by taps down to its
// level choice and a board (the make-your-own mode to its word entry); a sticker moved in the sticker
// room is where it was left after a reload; words typed into the make-your-own fields at once (the click
// and every key sent together, Return between them) make a board a drag finds one in; the info button of
// the settings panel, tapped as soon as the home screen has settled, opens the credits; the more-words
// card opens the word shop once the parental gate's question is answered on its keys. No error line may
// appear on the way.
//
// With --languages-only, instead: a run in a French browser finds the home screen and a board in French,
// chooses Spanish in the settings panel (the home screen relabels at once, the choice holds across a
// reload) and checks that the build carries the French and Spanish levels and voices.
//
//   node tests/web/browser_test.js [--web build/web] [--out build/web-test]
// Exit 0 when every check passed, 1 when one failed, 77 (skipped) when chromium cannot start here.
'use strict';
const fs = require('fs');
const path = require('path');
const { tally, check, serve, Console, sleep, browsersForBuild, locate, boardHint, tap, drag, consent, args, opt, buttons, restingAt, settled, untilSceneChanges, tapResting, tapTo } = require('./support');

const webDir = path.resolve(opt('--web', 'build/web'));
const outDir = path.resolve(opt('--out', 'build/web-test'));

async function openHome(page, log, url, label) {
  const from = log.lines.length;
  await page.goto(url);
  const home = await log.wait(/^scene HomeScene$/, 20000, from);
  check(!!home, label + ': the page opens the home screen');
  return home;
}

async function solveWord(page, cdp, log, touch, label, figures) {
  const from = log.lines.length;
  check(await tap(page, touch, 'PlayButton'), label + ': the home screen has a play button');
  const hint = await boardHint(page, 20000);
  if (!check(!!hint, label + ': a board is ready to play after play was tapped')) return null;
  const before = await page.evaluate(() => ({ intervals: LexmoraWeb.stats.frameTimes.length, works: LexmoraWeb.stats.works.length }));
  await drag(page, cdp, touch, hint.from, hint.to);
  const found = await log.wait(new RegExp('^found ' + hint.word + '$'), 5000, from);
  check(!!found, label + ': dragging from the first to the last letter of ' + hint.word + ' finds it', 'no "found ' + hint.word + '" line');
  // Frames of the drag: the intervals between animation frames, and each frame's own work and drawing
  // (performance.now() around the engine's step).
  const times = await page.evaluate((n) => LexmoraWeb.stats.frameTimes.slice(n), before.intervals);
  const works = await page.evaluate((n) => LexmoraWeb.stats.works.slice(n), before.works);
  const presents = await page.evaluate((n) => LexmoraWeb.stats.presents.slice(n), before.works);
  const median = (a) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.floor(s.length / 2)] : 0; };
  figures[label] = Object.assign(figures[label] || {}, {
    dragFrames: times.length,
    dragFrameIntervalMedianMs: +median(times).toFixed(2),
    dragFrameWorkMedianMs: +median(works).toFixed(2),
    dragDrawMedianMs: +median(presents).toFixed(2),
  });
  return hint;
}

// A still screen: once the rest of the media has arrived and the screen has settled, the canvas is drawn no
// more and the frame loop lets the animation frames pass. Figures: the canvas draws and the program's frames
// a second, and how busy the page's main thread was (its tasks' time over the wall time), over 4 s.
async function stillScreen(page, cdp, label, figures) {
  for (let i = 0; i < 100 && (await page.evaluate(() => LexmoraWeb.mediaArriving())); i++) await sleep(100);
  await sleep(3000);
  await cdp.send('Performance.enable');
  const taskSeconds = async () => {
    const m = (await cdp.send('Performance.getMetrics')).metrics.find((x) => x.name === 'TaskDuration');
    return m ? m.value : 0;
  };
  const counts = () => page.evaluate(() => ({ draws: LexmoraWeb.stats.draws || 0, frames: LexmoraWeb.stats.works.length }));
  const before = await counts();
  const task0 = await taskSeconds();
  const t0 = Date.now();
  await sleep(4000);
  const task1 = await taskSeconds();
  const after = await counts();
  const seconds = (Date.now() - t0) / 1000;
  figures[label] = Object.assign(figures[label] || {}, {
    stillDrawsPerSecond: +((after.draws - before.draws) / seconds).toFixed(2),
    stillFramesPerSecond: +((after.frames - before.frames) / seconds).toFixed(1),
    stillMainThreadBusyPercent: +(100 * (task1 - task0) / seconds).toFixed(1),
  });
  check(after.draws === before.draws, label + ': a still home screen is drawn no more',
    (after.draws - before.draws) + ' draws in ' + seconds.toFixed(1) + ' s');
}

// Whether the canvas shows a picture: many colours, none covering nearly all of it.
async function notBlank(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 16) {
      const k = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3);
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    const total = d.length / 16;
    return { colours: counts.size, largest: Math.max(...counts.values()) / total };
  });
}

async function run(launch, plan, base, figures) {
  const { label, touch } = plan;
  const context = await launch(plan.context);
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  const log = new Console(page);
  const url = base + '?test=1&seed=' + plan.seed;
  try {
    if (!(await openHome(page, log, url, label))) return;
    const stats = await page.evaluate(() => LexmoraWeb.stats);
    // The splash plays the intro clip before the home screen, as on the desktop: the 2 s are the page's
    // own loading, so the clip's playing time (from its log line) is not counted in them.
    const ended = log.lines.map((t) => /^Video: .* has ended at ([0-9.]+) s/.exec(t)).filter(Boolean).pop();
    const introMs = ended ? Math.round(parseFloat(ended[1]) * 1000) : 0;
    figures[label] = { loadToHomeFrameMs: Math.round(stats.homeFrame), loadToFirstFrameMs: Math.round(stats.firstFrame), introMs };
    check(stats.firstFrame > 0 && stats.firstFrame <= 2000, label + ': page load to the first frame within 2 s',
      Math.round(stats.firstFrame) + ' ms');
    check(stats.homeFrame > 0 && stats.homeFrame - introMs <= 2000,
      label + ': page load to the first frame of the home screen within 2 s besides the intro clip',
      Math.round(stats.homeFrame) + ' ms, of which the clip ' + introMs + ' ms');
    await stillScreen(page, cdp, label, figures);
    await consent(page, touch);
    await fillsThePage(page, label);
    const hint = await solveWord(page, cdp, log, touch, label, figures);
    if (hint && plan.turn) await turn(page, plan.turn, label);
    if (hint && plan.screenshot) {
      fs.mkdirSync(outDir, { recursive: true });
      const file = path.join(outDir, 'board-' + label + '.png');
      await page.locator('#game').screenshot({ path: file });
      const look = await notBlank(page);
      check(fs.statSync(file).size > 5000 && look.colours >= 40 && look.largest < 0.9,
        label + ': the board screenshot ' + path.relative(process.cwd(), file) + ' is not blank',
        look.colours + ' colours, the commonest covers ' + Math.round(look.largest * 100) + '%');
    }
    if (plan.settings) {
      // The sound off in the settings of the home screen, then a reload.
      if (!(await openHome(page, log, url, label + ' (back home)'))) return;
      await consent(page, touch);
      check(await tap(page, touch, 'SettingsOff'), label + ': the home screen has the settings button');
      await sleep(900);
      check(await tap(page, touch, 'BGMusic'), label + ': the settings show the music toggle');
      await sleep(400);
      check(await tap(page, touch, 'SFX'), label + ': the settings show the effects toggle');
      let stored = null;
      for (let i = 0; i < 30 && !stored; i++) {
        await sleep(100);
        const text = await page.evaluate(() => localStorage.getItem('lexmora-prefs'));
        const v = text ? JSON.parse(text).values : {};
        if (v.BACKGROUND_MUSIC && v.BACKGROUND_MUSIC.i === 0 && v.SFX_SOUNDS && v.SFX_SOUNDS.i === 0) stored = v;
      }
      check(!!stored, label + ': turning the sound off is kept in the browser storage');
      const from = log.lines.length;
      await page.reload();
      const line = await log.wait(/^sound music=/, 20000, from);
      check(line === 'sound music=off effects=off', label + ': after a reload the sound is still off', String(line));
    }
    const errors = log.errors();
    check(errors.length === 0, label + ': no errors in the game log', errors.slice(0, 3).join(' | '));
  } finally {
    await context.close();
  }
}

// The canvas covers the whole page, its pixels the page's CSS pixels times the device's pixel ratio (at
// most 2), and the game draws for that size.
async function fillsThePage(page, label, when = '') {
  const m = await page.evaluate(() => {
    const r = LexmoraWeb.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, vw: innerWidth, vh: innerHeight,
             pixels: [LexmoraWeb.canvas.width, LexmoraWeb.canvas.height], dpr: Math.min(devicePixelRatio || 1, 2) };
  });
  check(m.left === 0 && m.top === 0 && m.width === m.vw && m.height === m.vh &&
        m.pixels[0] === Math.round(m.vw * m.dpr) && m.pixels[1] === Math.round(m.vh * m.dpr),
    label + ': the canvas fills the ' + m.vw + ' x ' + m.vh + ' page' + when, JSON.stringify(m));
}

// The device turned: the page takes its new shape, the canvas follows it, and the still screen is drawn
// again at that shape.
async function turn(page, size, label) {
  const { draws, dpr } = await page.evaluate(() => ({ draws: LexmoraWeb.stats.draws || 0, dpr: Math.min(devicePixelRatio || 1, 2) }));
  await page.setViewportSize(size);
  const width = Math.round(size.width * dpr);
  let drawn = false;
  for (let i = 0; i < 30 && !drawn; i++) {
    await sleep(100);
    drawn = await page.evaluate(([n, w]) => (LexmoraWeb.stats.draws || 0) > n && LexmoraWeb.canvas.width === w, [draws, width]);
  }
  check(drawn, label + ': turned to ' + size.width + ' x ' + size.height + ', the game is drawn again at once');
  await fillsThePage(page, label, ' after the turn');
}

const pressBack = (page, log) => untilSceneChanges(log, async () => { await page.keyboard.press('Escape'); return true; }, 3);

// Tabs that walk the scenes: one, in front. A page whose picture stands still draws nothing, and headless
// chromium then gives the pages that are not in front an animation frame a second or so; side by side,
// their screens would change at a crawl.
const TABS = 1;
// Scenes where the back key leads nowhere: the home screen (the first screen) and the gallery.
const BACK_STAYS = new Set(['HomeScene', 'Gallery']);
// The modes of the mode selection, the first screen each opens and the board it leads to.
const MODES = [['Mode_SmallKids', 'KidsCategory', 'Kids'], ['Mode_BigKids', 'BigKidsCategory', 'BigKids'],
  ['Mode_ImageClue', 'ImageClueCategory', 'ImageClueEasy'], ['Mode_ZigZag', 'ZigZagCategorySelect', 'ZigZag'],
  ['Mode_Generator', 'GeneratorDifficulty', 'GeneratorEasy']];
const IS_WORD_SEARCH = new Set(['Kids', 'BigKids', 'ImageClueEasy']);

// Opens each scene through the page's address and leaves it with the back key.
async function visitScenes(page, log, names, url, backs) {
  for (const name of names) {
    const from = log.lines.length;
    await page.goto(url('&scene=' + name));
    const opened = await log.wait(new RegExp('^scene ' + name + '$'), 15000, from);
    let ok = !!opened, detail = opened ? '' : 'no "scene ' + name + '" line';
    if (ok && name === 'SplashScene') {
      // The splash hands over to the home screen by itself.
      ok = !!(await log.wait(/^scene HomeScene$/, 10000, from));
      detail = ok ? '' : 'the splash did not hand over to the home screen';
    } else if (ok) {
      await settled(log, name, from);
      let back = null;
      if (BACK_STAYS.has(name)) {
        // Past the game's first second, when a press would count.
        await sleep(1100);
        const mid = log.lines.length;
        await page.keyboard.press('Escape');
        back = await log.wait(/^scene /, 1000, mid);
        if (back) back = back.slice(6);
      } else {
        back = await pressBack(page, log);
      }
      backs[name] = back;
      if (BACK_STAYS.has(name) ? back : !back) {
        ok = false;
        detail = 'Escape led to ' + (back || 'no other scene');
      }
    }
    const errors = log.errors(from);
    check(ok && errors.length === 0, 'walk: scene ' + name + ' opens and Escape leaves it as the back key does',
      detail || errors.slice(0, 3).join(' | '));
  }
}

// From the mode selection, one mode by taps down to its board (or word entry), then back.
async function modeWalk(page, log, [mode, first, board], url, label) {
  const from = log.lines.length;
  await page.goto(url('&scene=categorySelectionCanvas'));
  await settled(log, 'categorySelectionCanvas', from);
  const path = [];
  let ok = (await tapTo(page, log, mode)) === first;
  path.push(first);
  // The first category or level of each screen, until the board (or the word entry) opens.
  let scene = first;
  for (let depth = 0; ok && depth < 3 && scene !== board; depth++) {
    const next = (await buttons(page, log)).find((b) => /^(\d+|Level\d+)$/.test(b));
    scene = next ? await tapTo(page, log, next) : null;
    ok = !!scene;
    path.push((next || 'no category or level button') + ' > ' + scene);
  }
  ok = ok && scene === board;
  // A word-search board is ready to play (the zigzag and the word entry have no word-search board).
  if (ok && IS_WORD_SEARCH.has(board)) ok = !!(await boardHint(page, 15000));
  // Back from the board (or the word entry) to a screen before it.
  const back = ok ? await pressBack(page, log) : null;
  const backOk = !!back && back !== path[path.length - 1].split(' > ').pop();
  path.push('Escape > ' + back);
  const errors = log.errors(from);
  check(ok && backOk && errors.length === 0, label + ': ' + mode + ' leads by taps to ' +
    (board === 'GeneratorEasy' ? 'the word entry' : 'its board') + ' and Escape leads back',
    path.join(' > ') + ' ' + errors.slice(0, 3).join(' | '));
}

// The make-your-own word entry as a grown-up types: a click on the first field and the words typed at
// once, Return between them (the letters reach the page faster than its frames), Return in the last
// field submits; the board built from them then gives up one of them to a drag.
const TYPED_WORDS = ['cat', 'dog', 'sun', 'hen', 'pig'];
async function makeYourOwn(page, cdp, log, url, label) {
  const from = log.lines.length;
  await page.goto(url('&scene=categorySelectionCanvas'));
  await settled(log, 'categorySelectionCanvas', from);
  // A screen opened through the address starts the loader, which takes no change of screen in its first
  // clock second.
  await sleep(1100);
  const difficulty = await tapTo(page, log, 'Mode_Generator');
  const level = difficulty === 'GeneratorDifficulty' ? (await buttons(page, log)).find((b) => /^(\d+|Level\d+)$/.test(b)) : null;
  const entry = level ? await tapTo(page, log, level) : null;
  let ok = entry === 'GeneratorEasy', detail = 'the word entry did not open: ' + entry;
  let hint = null;
  if (ok) {
    const shown = Date.now();
    const field = await locate(page, 'WordField1');
    // The click and every key sent at once, not one after another's answer: they reach the page
    // within a frame or two, before the game has focused the first field.
    const sent = [];
    const send = (type, more) => sent.push(cdp.send(type.startsWith('mouse') ? 'Input.dispatchMouseEvent' : 'Input.dispatchKeyEvent',
      Object.assign({ type }, more)));
    send('mouseMoved', { x: field.x, y: field.y });
    send('mousePressed', { x: field.x, y: field.y, button: 'left', clickCount: 1 });
    send('mouseReleased', { x: field.x, y: field.y, button: 'left', clickCount: 1 });
    TYPED_WORDS.forEach((word, i) => {
      for (const ch of word) { send('keyDown', { key: ch, text: ch }); send('keyUp', { key: ch }); }
      if (i + 1 < TYPED_WORDS.length) {
        send('keyDown', { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
        send('keyUp', { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
      }
    });
    await Promise.all(sent);
    // The loader takes a change of screen only three whole-second ticks after the last one (which began
    // over a second before this screen showed, and it shows its fields 0.5 s early): the submitting
    // Return comes two seconds after the screen settled, past that.
    await sleep(Math.max(0, 2000 - (Date.now() - shown)));
    const at = log.lines.length;
    await page.keyboard.press('Enter');
    ok = !!(await log.wait(/^scene GeneratorGamePlay$/, 6000, at));
    detail = ok ? '' : 'Return in the last field did not open the puzzle: ' + log.lines.slice(at).filter((t) => !/^(button|text) /.test(t)).slice(-6).join(' | ');
    hint = ok ? await boardHint(page, 15000) : null;
    ok = ok && !!hint && TYPED_WORDS.includes(hint.word.toLowerCase());
    if (ok) {
      await drag(page, cdp, false, hint.from, hint.to);
      ok = !!(await log.wait(new RegExp('^found ' + hint.word + '$'), 5000, at));
      detail = ok ? '' : 'no "found ' + hint.word + '" line';
    } else if (!detail) {
      detail = 'the board holds none of the typed words: ' + (hint && hint.word);
    }
  }
  const errors = log.errors(from);
  check(ok && errors.length === 0, label + ': words typed fast into the make-your-own fields, Return between them, make the board',
    detail + ' ' + errors.slice(0, 3).join(' | '));
}

// The credits from the settings panel, tapped as soon as the home screen has settled after a change of
// screen (the loader's guard may still hold then; the credits open once it has passed), and back.
async function creditsFromSettings(page, log, url, label) {
  const from = log.lines.length;
  await page.goto(url('&scene=categorySelectionCanvas'));
  await settled(log, 'categorySelectionCanvas', from);
  const home = await pressBack(page, log);
  let ok = home === 'HomeScene', detail = 'back from the mode selection led to ' + home;
  if (ok) {
    const at = log.lines.length;
    ok = await tap(page, false, 'SettingsOff') && !!(await restingAt(page, 'CreditsButton')) && await tap(page, false, 'CreditsButton');
    ok = ok && !!(await log.wait(/^scene Credits$/, 5000, at)) && !!(await settled(log, 'Credits', at));
    detail = ok ? '' : 'the credits did not open from the settings panel';
    const back = ok ? await pressBack(page, log) : null;
    if (ok && back !== 'HomeScene') { ok = false; detail = 'back from the credits led to ' + back; }
  }
  const errors = log.errors(from);
  check(ok && errors.length === 0, label + ': the info button of the open settings panel opens the credits, and back returns home',
    detail + ' ' + errors.slice(0, 3).join(' | '));
}

// The more-words card behind the parental gate: the gate's question read from its label, the answer
// tapped on its keys, and the word shop opens.
const NUMBER_WORDS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten', 'eleven',
  'twelve'];
async function gatedMoreWords(page, log, url, label) {
  const from = log.lines.length;
  await page.goto(url('&scene=categorySelectionCanvas'));
  await settled(log, 'categorySelectionCanvas', from);
  let ok = await tapResting(page, 'MoreWords'), detail = 'no more-words card';
  let question = null;
  if (ok) {
    // The gate opens a moment after the tap; its question is set before its first frame.
    const end = Date.now() + 3000;
    while (!question && Date.now() < end) {
      const at = log.lines.length;
      await page.evaluate(() => { const n = 'Question', s = Module._malloc(16); Module.stringToUTF8(n, s, 16); Module._lexmora_test_text(s); Module._free(s); });
      const line = log.lines.slice(at).find((t) => /^text Question: /.test(t));
      const m = line && /What is (\w+) times (\w+)\?/.exec(line);
      if (m) question = m; else await sleep(100);
    }
    ok = !!question;
    detail = ok ? '' : 'the gate showed no question';
  }
  if (ok) {
    const answer = String(NUMBER_WORDS.indexOf(question[1]) * NUMBER_WORDS.indexOf(question[2]));
    const at = log.lines.length;
    for (const digit of answer) {
      ok = ok && await tap(page, false, digit);
      await sleep(150);
    }
    ok = ok && !!(await log.wait(/^scene MoreWords$/, 8000, at));
    detail = ok ? '' : 'the answer ' + answer + ' to "' + question[0] + '" did not open the word shop';
  }
  const errors = log.errors(from);
  check(ok && errors.length === 0, label + ': the more-words card asks the parental gate, and its answer opens the word shop',
    detail + ' ' + errors.slice(0, 3).join(' | '));
}

async function walk(launch, base, figures) {
  const label = 'walk';
  const context = await launch({ viewport: { width: 540, height: 960 } });
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  const log = new Console(page);
  const url = (extra) => base + '?test=1&seed=5' + (extra || '');
  const sceneLine = (name) => new RegExp('^scene ' + name + '$');
  const started = Date.now();
  try {
    await page.goto(url());
    const list = await log.wait(/^scenes /, 20000);
    if (!check(!!list, label + ': the page lists its scenes')) return;
    const scenes = list.split(' ').slice(1);
    // The privacy panel of the first visit, agreed to once for every page of this browser.
    await settled(log, 'HomeScene', 0);
    await consent(page, false, 4000);
    check(!!(await log.wait(/^Consent: agreed/, 3000)), label + ': the privacy panel is agreed to');

    // Every scene through the address, then the back key: tabs side by side, each a share.
    const backs = {};
    const only = process.env.LEXMORA_WEB_TEST_SCENES ? process.env.LEXMORA_WEB_TEST_SCENES.split(',') : scenes;
    const tabs = [], pages = [];
    for (let t = 0; t < TABS; t++) {
      const tab = t === 0 ? page : await context.newPage();
      if (t > 0) pages.push(tab);
      tabs.push(visitScenes(tab, t === 0 ? log : new Console(tab), only.filter((_, i) => i % TABS === t), url, backs));
    }
    await Promise.all(tabs);
    for (const tab of pages) await tab.close();
    figures.walkBacks = backs;

    // From the mode selection, each mode by taps down to a board (or the make-your-own word entry), one
    // after the other in the tab in front (see TABS).
    const modes = process.env.LEXMORA_WEB_TEST_SCENES ? [] : MODES;
    for (const m of modes) await modeWalk(page, log, m, url, label);

    if (!process.env.LEXMORA_WEB_TEST_SCENES) {
      await makeYourOwn(page, cdp, log, url, label);
      await creditsFromSettings(page, log, url, label);
      await gatedMoreWords(page, log, url, label);
    }

    // A sticker moved in the sticker room is where it was left after a reload.
    {
      const from = log.lines.length;
      await page.evaluate((words) => {
        const doc = JSON.parse(localStorage.getItem('lexmora-prefs') || '{"lexmora-prefs":1,"values":{}}');
        doc.values.STICKER_BOOK = { s: JSON.stringify(words) };
        delete doc.values.STICKER_ROOM;
        localStorage.setItem('lexmora-prefs', JSON.stringify(doc));
      }, ['cat', 'dog', 'fox']);
      await page.goto(url('&scene=StickerRoom'));
      await log.wait(sceneLine('StickerRoom'), 15000, from);
      const before = await restingAt(page, 'Sticker_cat');
      const dogBefore = await restingAt(page, 'Sticker_dog');
      let left = null, dogLeft = null, after = null, dogAfter = null;
      if (before && dogBefore) {
        await drag(page, cdp, false, before, { x: before.x + 110, y: before.y - 150 });
        left = await restingAt(page, 'Sticker_cat');
        dogLeft = await restingAt(page, 'Sticker_dog');
        await sleep(500);
        const at = log.lines.length;
        await page.reload();
        await log.wait(sceneLine('StickerRoom'), 15000, at);
        await sleep(500);
        after = await restingAt(page, 'Sticker_cat');
        dogAfter = await restingAt(page, 'Sticker_dog');
      }
      const moved = left && Math.hypot(left.x - before.x, left.y - before.y) > 40;
      // Measured from another sticker, so that where the room's camera stands does not matter.
      const kept = moved && after && dogAfter &&
        Math.abs((after.x - dogAfter.x) - (left.x - dogLeft.x)) < 3 && Math.abs((after.y - dogAfter.y) - (left.y - dogLeft.y)) < 3;
      const errors = log.errors(from);
      check(!!kept && errors.length === 0, label + ': a sticker moved in the sticker room is where it was left after a reload',
        JSON.stringify({ before, left, after, dogLeft, dogAfter }) + ' ' + errors.slice(0, 3).join(' | '));
    }
  } finally {
    figures.walkSeconds = Math.round((Date.now() - started) / 1000);
    await context.close();
  }
}

// The game's language in the browser: the page's language at the first visit (French here), the settings
// panel's choice after that (Spanish), kept in the browser's storage across a reload; the home screen's
// texts change at once and the boards' words follow. The build carries the French and Spanish word
// tables, levels and a voice for every word of each.
async function languages(launch, base) {
  const label = 'languages';
  const context = await launch({ viewport: { width: 540, height: 960 }, locale: 'fr-FR' });
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  const log = new Console(page);
  const url = (extra) => base + '?test=1&seed=13' + (extra || '');
  // A label's text, as the game prints it ("text NAME: ...").
  const text = async (name) => {
    const from = log.lines.length;
    await page.evaluate((n) => { const s = Module._malloc(256); Module.stringToUTF8(n, s, 256); Module._lexmora_test_text(s); Module._free(s); }, name);
    const prefix = 'text ' + name + ': ';
    const line = await log.wait(new RegExp('^' + prefix.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')), 3000, from);
    return line === null ? null : line.slice(prefix.length);
  };
  // A column of a language's word table, from the build's own copy: 0 the picture's name ("CAT"), 1 the
  // word as written ("chat").
  const column = (lang, k) => page.evaluate(([l, c]) => Module.FS.readFile('/content/words-' + l + '.tsv', { encoding: 'utf8' })
    .split('\n').slice(1).filter(Boolean).map((row) => row.split('\t')[c]), [lang, k]);
  // A board of the little ones opened through the address: the word to find first, as its list shows it.
  const boardWord = async () => {
    const from = log.lines.length;
    await page.goto(url('&scene=Kids'));
    await log.wait(/^scene Kids$/, 20000, from);
    const hint = await boardHint(page, 15000);
    return hint ? { hint, listed: await text(hint.word) } : null;
  };
  try {
    await page.goto(url());
    check(!!(await log.wait(/^settled HomeScene$/, 30000)), label + ': the page opens the home screen');
    await consent(page, false, 4000);
    const first = { tagline: await text('Tagline'), play: await text('PlayLabel') };
    check(first.tagline === 'Trouve les mots cach\u00e9s !' && first.play === 'Jouer',
      label + ': a French browser at the first visit gets the home screen in French', JSON.stringify(first));
    const french = await boardWord();
    const frWords = await column('fr', 1);
    check(!!french && frWords.includes(french.listed), label + ': and a board of French words', JSON.stringify(french));
    if (french) {
      const from = log.lines.length;
      await drag(page, cdp, false, french.hint.from, french.hint.to);
      check(!!(await log.wait(new RegExp('^found ' + french.hint.word + '$'), 5000, from)), label + ': a French word is found with a drag');
    }

    // Spanish in the settings panel: the home screen at once, then kept across a reload.
    let from = log.lines.length;
    await page.goto(url());
    await settled(log, 'HomeScene', from);
    check(await tap(page, false, 'SettingsOff'), label + ': the home screen has the settings button');
    await sleep(900);
    check(await text('LanguageCode') === 'FR', label + ': the open settings panel says the game is in French');
    check(await tap(page, false, 'Language'), label + ': the settings panel has the language entry');
    await sleep(400);
    check(await text('LanguageCode') === 'ES' && await text('Tagline') === '\u00a1Encuentra las palabras escondidas!' &&
      await text('PlayLabel') === 'Jugar', label + ': choosing Spanish there relabels the home screen at once');
    let stored = null;
    for (let i = 0; i < 30 && !stored; i++) {
      await sleep(100);
      const doc = JSON.parse(await page.evaluate(() => localStorage.getItem('lexmora-prefs')) || '{}');
      if (doc.values && doc.values.WordLanguage && doc.values.WordLanguage.s === 'es') stored = doc.values.WordLanguage;
    }
    check(!!stored, label + ': the choice is kept in the browser storage');
    from = log.lines.length;
    await page.reload();
    await settled(log, 'HomeScene', from);
    check(await text('Tagline') === '\u00a1Encuentra las palabras escondidas!', label + ': after a reload the home screen is still in Spanish');
    const spanish = await boardWord();
    const esWords = await column('es', 1);
    check(!!spanish && esWords.includes(spanish.listed), label + ': and the boards are of Spanish words', JSON.stringify(spanish));

    // What the build carries: both tables, both level documents, and a voice of every word of each.
    await log.wait(/^The rest of the pictures and sounds have arrived$/, 60000, 0);
    const carried = await page.evaluate(() => {
      const has = (f) => { try { Module.FS.stat(f); return true; } catch (e) { return false; } };
      const voices = (l) => { try { return Module.FS.readdir('/media/Words/' + l).filter((f) => f.endsWith('.mp3')).map((f) => f.slice(0, -4)); } catch (e) { return []; } };
      return { levels: has('/content/wordSearch-fr.xml') && has('/content/wordSearch-es.xml'), fr: voices('fr'), es: voices('es') };
    });
    const pictures = (await column('fr', 0)).map((w) => w.toLowerCase());
    const esPictures = (await column('es', 0)).map((w) => w.toLowerCase());
    const missing = pictures.filter((w) => !carried.fr.includes(w)).concat(esPictures.filter((w) => !carried.es.includes(w)).map((w) => 'es/' + w));
    check(carried.levels && pictures.length > 100 && esPictures.length > 100 && missing.length === 0,
      label + ': the build carries the French and Spanish levels and a voice for each of their ' + pictures.length + ' and ' + esPictures.length + ' words',
      'levels ' + carried.levels + ', missing ' + missing.slice(0, 5).join(' '));
    const errors = log.errors();
    check(errors.length === 0, label + ': no errors in the game log', errors.slice(0, 3).join(' | '));
  } finally {
    await context.close();
  }
}

function sizes() {
  const out = {};
  let total = 0;
  for (const f of fs.readdirSync(webDir)) {
    const n = fs.statSync(path.join(webDir, f)).size;
    out[f] = n;
    total += n;
  }
  out.total = total;
  return out;
}

(async () => {
  const b = await browsersForBuild(webDir);
  const { launch, cleanup } = b;
  const server = await serve(webDir);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const figures = { sizes: sizes() };
  const languagesOnly = args.includes('--languages-only');
  try {
    if (languagesOnly) await languages(launch, base);
    if (!languagesOnly && !args.includes('--walk-only')) await run(launch, { label: 'desktop-mouse', touch: false, seed: 7, screenshot: true, settings: true,
      context: { viewport: { width: 540, height: 960 } } }, base, figures);
    if (!languagesOnly && !args.includes('--walk-only')) await run(launch, { label: 'phone-touch', touch: true, seed: 11, screenshot: true,
      context: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } }, base, figures);
    if (!languagesOnly && !args.includes('--walk-only')) await run(launch, { label: 'tablet-landscape-touch', touch: true, seed: 13, screenshot: true,
      turn: { width: 768, height: 1024 },
      context: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true } }, base, figures);
    if (!languagesOnly && !args.includes('--no-walk')) await walk(launch, base, figures);
  } catch (e) {
    check(false, 'the browser test ran to its end', e.stack || String(e));
  } finally {
    server.close();
    cleanup();
  }
  if (!languagesOnly) {
    fs.mkdirSync(outDir, { recursive: true });
    fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    console.log('figures: ' + JSON.stringify(figures));
  }
  console.log(tally.passed + ' passed, ' + tally.failed + ' failed');
  process.exit(tally.failed ? 1 : 0);
})();
