// The program's HTML5 through the Nu Html Checker (vnu.jar, on Java): for a table of inputs
// covering every style, alignment, gradient type, the waves, the marquee, the signature,
// typed links and pictures, emoji and combining marks, compact and full code, the fragment
// in a page gives no error but the marquee's being obsolete. One run of the checker reads
// every page.
// Usage: node html5_validator.mjs ZELKOHTML_GEN JAVA
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const generator = process.argv[2];
const java = process.argv[3] || 'java';
const vnu = createRequire(import.meta.url).resolve('vnu-jar/build/dist/vnu.jar');

const texts = {
    plain: 'Bonjour à  tous\r\nça va ?',
    emoji: 'Salut 👍🏽 e\u0301mile Zoë\r\n\r\n  fin',
    typed: 'Voir <a href="http://e.org/?a=1&amp;b=2">le  site</a> et <img src="a.png"  alt="chat">' +
           ' <a  href="p.html"><img src="b.png" alt="b"></a> <b>gras</b> <i>it</i><br>fin',
    script: 'Non <a href="javascript:alert(1)">x</a> <img src=javascript:alert(2)> oui',
};

const styles = {
    none: [],
    bold: ['--set', 'Bold=1'],
    all: ['--set', 'Bold=1', '--set', 'Italic=2', '--set', 'Underline=4', '--set', 'StrikeOut=8'],
    centre: ['--set', 'Alignment=1', '--set', 'Italic=2'],
    right: ['--set', 'Alignment=2'],
    ignored: ['--set', 'IgnoreTextTags=1', '--set', 'Alignment=1', '--set', 'Bold=1'],
};

const effects = {
    none: [],
    gradient: ['--set', 'GradientOn=1'],
    symmetric: ['--set', 'GradientOn=1', '--set', 'GradientSymmetry=2', '--blend', 'oklab'],
    stops: ['--gradient-stops', '#FF0000,#FFFF00,#00FF00,#0000FF', '--blend', 'oklab'],
    rainbow: ['--rainbow', '30,360'],
    wavesY: ['--set', 'WavesOn=1', '--set', 'GradientOn=1'],
    wavesZ: ['--set', 'WavesOn=1', '--set', 'WavesKind=1'],
    marquee: ['--set', 'ScrollingOn=1', '--set', 'MarqueeHorizontal=1', '--set', 'MarqueeStyle=1'],
    marquee2: ['--set', 'ScrollingOn=1', '--set', 'MarqueeHorizontal=2', '--set', 'MarqueeVertical=1',
               '--set', 'GradientOn=1'],
    signature: ['--set', 'SignatureOn=1', '--set', 'SignatureText=Tom & Jerry <3',
                '--set', 'SignatureImageUrl=http://ex.org/a b?"c".png',
                '--set', 'SignatureLink=http://ex.org/a b?"c"'],
    mail: ['--set', 'SignatureOn=1', '--set', 'SignatureText=Léa', '--set', 'SignatureOrder=1',
           '--set', 'SignatureImageUrl=pic.gif', '--set', 'SignatureLink=moi@x.fr'],
    picture: ['--set', 'SignatureOn=1', '--set', 'SignatureImageUrl=pic.gif', '--set', 'WavesOn=1'],
};

const dir = mkdtempSync(join(tmpdir(), 'zk-vnu-'));
const pages = new Map();
let n = 0;
for (const [textName, text] of Object.entries(texts))
    for (const [styleName, style] of Object.entries(styles))
        for (const [effectName, effect] of Object.entries(effects))
            for (const compact of [false, true]) {
                // Every text with every effect; the styles with a few of them, to keep the run short.
                if (styleName !== 'none' && !['none', 'gradient', 'wavesZ', 'marquee'].includes(effectName))
                    continue;
                const args = ['--format', 'css', ...style, ...effect, ...(compact ? ['--compact'] : [])];
                const code = execFileSync(generator, args, { input: text }).toString('utf8');
                const file = join(dir, `page${++n}.html`);
                writeFileSync(file, '<!DOCTYPE html>\n<html lang="fr"><head><meta charset="utf-8">' +
                                    '<title>ZelkoHTML</title></head><body>\n' + code + '\n</body></html>\n');
                pages.set(`file:${file}`, `${textName} ${styleName} ${effectName}${compact ? ' compact' : ''}`);
            }

// The checker writes its report on standard error.
const run = spawnSync(java, ['-jar', vnu, '--format', 'json', '--exit-zero-always',
                             ...[...pages.keys()].map(k => k.slice('file:'.length))],
                      { maxBuffer: 1 << 26 });
rmSync(dir, { recursive: true, force: true });
let messages;
try {
    messages = JSON.parse(run.stderr.toString()).messages;
} catch (e) {
    console.log(`FAIL the checker gave no report: ${run.error ?? ''} ${run.stderr}`);
    process.exit(1);
}

// The marquee is obsolete, but browsers still scroll it: its errors aside.
const obsoleteMarquee = m => /marquee/i.test(m.message) && /obsolete/i.test(m.message);
const failed = new Map();
for (const m of messages) {
    if (m.type === 'info' || obsoleteMarquee(m)) continue;
    const page = pages.get(m.url) ?? m.url ?? 'the checker';
    if (!failed.has(page)) failed.set(page, []);
    failed.get(page).push(`${m.type}: ${m.message} [${m.extract ?? ''}]`);
}
for (const [page, list] of failed) console.log(`FAIL ${page}:\n  ${list.join('\n  ')}`);
console.log(`${pages.size - failed.size} passed, ${failed.size} failed`);
process.exit(failed.size === 0 ? 0 : 1);
