// The native and the wasm build play the same seeded headless matches: their JSON reports agree
// line for line, apart from the CPU time and the wall clock, and both leave the same saved
// profile in the data folder given on the command line (under node, a real folder on disk).
// Usage: node same-matches.test.js NATIVE_ARENA WASM_ARENA_JS
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [nativeArena, wasmArena] = process.argv.slice(2);
// A seed above 2^31 too: long has 32 bits on wasm32.
const cases = [
  { seed: '7', extra: ['--matches', '2'] },
  { seed: '4000000000', extra: ['--bonus', 'decline', '--consent', 'no'] },
];

function play(command, args) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'arena-same-'));
  try {
    const out = execFileSync(command, [...args, '--data-dir', folder], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    const profile = path.join(folder, 'data.dat');
    return {
      reports: out.split('\n').filter((line) => line.startsWith('{')).map((line) => JSON.parse(line)),
      files: fs.readdirSync(folder).sort(),
      profile: fs.existsSync(profile) ? fs.readFileSync(profile).toString('hex') : null,
    };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

function withoutTimings(report) {
  const { cpu_seconds: cpu, clock, ...rest } = report;
  return rest;
}

const cpu = { native: 0, wasm: 0 };
for (const c of cases) {
  const args = ['--headless', '--autoplay', '--report', 'json', '--seed', c.seed, ...c.extra];
  const native = play(nativeArena, args);
  const wasm = play(process.execPath, ['--no-experimental-fetch', wasmArena, ...args]);
  assert.ok(native.reports.length > 0 && native.profile, `seed ${c.seed}: the native build reported and saved`);
  assert.deepStrictEqual(wasm.reports.map(withoutTimings), native.reports.map(withoutTimings), `seed ${c.seed}: the same matches`);
  assert.deepStrictEqual(wasm.files, native.files, `seed ${c.seed}: the same files in the data folder`);
  assert.strictEqual(wasm.profile, native.profile, `seed ${c.seed}: the same saved profile`);
  native.reports.forEach((r) => { cpu.native += r.cpu_seconds; });
  wasm.reports.forEach((r) => { cpu.wasm += r.cpu_seconds; });
}
console.log(`same-matches: identical reports; cpu_seconds native ${cpu.native.toFixed(2)}, wasm ${cpu.wasm.toFixed(2)} (${(cpu.wasm / cpu.native).toFixed(2)}x)`);
