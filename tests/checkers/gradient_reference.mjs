// The gradient's colours, letter by letter, against the colour library culori: OKLab mixes
// and the rainbow mapped into sRGB as CSS Color 4 maps them (toGamut('rgb', 'oklch')).
// Usage: node gradient_reference.mjs ZELKOHTML_GEN
import { execFileSync } from 'node:child_process';
import { converter, differenceEuclidean, formatHex, toGamut } from 'culori';

const generator = process.argv[2];
const toOkLab = converter('oklab');
const mapped = toGamut('rgb', 'oklch');
const distance = differenceEuclidean('oklab');
let failures = 0;
let checks = 0;

function fail(message) {
    failures++;
    if (failures <= 40) console.log(`FAIL ${message}`);
}

// The colours of the letters of a text of n letters, in order, as the program writes them.
function generate(n, args) {
    const code = execFileSync(generator, args, { input: 'a'.repeat(n), maxBuffer: 1 << 28 });
    return [...code.toString('utf8').matchAll(/<font color="#([0-9A-F]{6})">a<\/font>/g)].map(
        m => '#' + m[1].toLowerCase()
    );
}

function mixOkLab(from, to, f) {
    const a = toOkLab(from);
    const b = toOkLab(to);
    return formatHex(mapped({
        mode: 'oklab',
        l: a.l + (b.l - a.l) * f,
        a: a.a + (b.a - a.a) * f,
        b: a.b + (b.b - a.b) * f,
    }));
}

function channels(hex) {
    return [1, 3, 5].map(i => parseInt(hex.slice(i, i + 2), 16));
}

// Every letter within 2 units per channel of the reference.
function compare(name, got, wanted) {
    if (got.length !== wanted.length) {
        fail(`${name}: ${got.length} letters coloured, ${wanted.length} expected`);
        return;
    }
    let worst = 0;
    let where = -1;
    for (let i = 0; i < got.length; i++) {
        const g = channels(got[i]);
        const w = channels(wanted[i]);
        const d = Math.max(...g.map((v, k) => Math.abs(v - w[k])));
        if (d > worst) {
            worst = d;
            where = i;
        }
    }
    checks++;
    if (worst > 2)
        fail(`${name}: letter ${where + 1} is ${got[where]}, the reference ${wanted[where]}`);
}

// The letters next to a stop are no further from it than the furthest two neighbours
// elsewhere (with a little room for the rounding to 8 bits).
function stopNeighbours(name, colours, stopLetters) {
    const steps = [];
    for (let i = 1; i < colours.length; i++) steps.push(distance(colours[i - 1], colours[i]));
    const atStop = new Set();
    for (const s of stopLetters) {
        if (s > 0) atStop.add(s - 1);
        if (s + 1 < colours.length) atStop.add(s);
    }
    let elsewhere = 0;
    steps.forEach((d, i) => {
        if (!atStop.has(i)) elsewhere = Math.max(elsewhere, d);
    });
    checks++;
    for (const i of atStop)
        if (steps[i] > elsewhere + 0.004)
            fail(`${name}: letters ${i + 1} and ${i + 2} beside a stop are ${steps[i].toFixed(4)} ` +
                 `apart, the furthest neighbours elsewhere ${elsewhere.toFixed(4)}`);
}

const lengths = [2, 3, 7, 64, 301, 1000, 4097, 64000];
const stopRows = [
    ['#0000ff', '#ffffff'],
    ['#ff0000', '#ffff00', '#00ff00', '#0000ff'],
    ['#ff0000', '#00ff00', '#0000ff'],
    ['#ffffff', '#ff00ff', '#00ffff', '#000000', '#ffff00'],
];

// "Multicolore" in OKLab: letter i of n at i / (n - 1) of the way along the stops.
for (const stops of stopRows)
    for (const n of lengths) {
        const got = generate(n, ['--gradient-stops', stops.join(','), '--blend', 'oklab']);
        const gaps = stops.length - 1;
        const wanted = [];
        for (let i = 0; i < n; i++) {
            const where = (i * gaps) / (n - 1);
            const s = Math.min(Math.floor(where), gaps - 1);
            wanted.push(mixOkLab(stops[s], stops[s + 1], where - s));
        }
        const name = `stops ${stops.join(',')} over ${n}`;
        compare(name, got, wanted);
        if (n >= 301 && (n - 1) % gaps === 0)
            stopNeighbours(name, got, stops.map((_, k) => (k * (n - 1)) / gaps));
    }

// "Deux couleurs" in OKLab keeps the classic positions: letter p of n at (p - 1) / (n + 1).
for (const [from, to] of [['#0000ff', '#ffffff'], ['#ff0000', '#00ff00']])
    for (const n of [2, 64, 1000, 64000]) {
        const bgr = hex => String(parseInt(hex.slice(5, 7) + hex.slice(3, 5) + hex.slice(1, 3), 16));
        const got = generate(n, ['--set', 'GradientOn=1', '--set', `GradientStartColor=${bgr(from)}`,
                                 '--set', `GradientEndColor=${bgr(to)}`, '--blend', 'oklab']);
        const wanted = [];
        for (let p = 1; p <= n; p++) wanted.push(mixOkLab(from, to, (p - 1) / (n + 1)));
        compare(`two colours ${from} to ${to} over ${n}`, got, wanted);
    }

// "Arc-en-ciel": the hue from the start over the span, at lightness 0.7 and chroma 0.2; a
// full turn stops a step short of its start.
for (const [start, span] of [[0, 360], [45, 120], [300, 200]])
    for (const n of [2, 12, 301, 64000]) {
        const got = generate(n, ['--rainbow', `${start},${span}`]);
        const wanted = [];
        for (let i = 0; i < n; i++) {
            const turn = span === 360 ? (i * span) / n : (i * span) / (n - 1);
            wanted.push(formatHex(mapped({ mode: 'oklch', l: 0.7, c: 0.2, h: (start + turn) % 360 })));
        }
        compare(`rainbow ${start},${span} over ${n}`, got, wanted);
        if (span === 360 && n > 1 && n <= 301 && got[n - 1] === got[0])
            fail(`rainbow ${start},${span} over ${n}: the last letter repeats the first colour`);
    }

console.log(`${checks - Math.min(failures, checks)} passed, ${Math.min(failures, checks)} failed`);
process.exit(failures === 0 ? 0 : 1);
