// The BBCode the program writes, read by a BBCode parser written by others (@bbob): typed
// links and pictures become [url] and [img] only for web, mail and relative addresses,
// trimmed; the signature's text opens and closes no tag; every text comes out whole.
// Usage: node bbcode_parser.mjs ZELKOHTML_GEN
import { execFileSync } from 'node:child_process';
import bbobHTML from '@bbob/html';
import { parse } from '@bbob/parser';
import presetHTML5 from '@bbob/preset-html5';

const generator = process.argv[2];
let failures = 0;
let checks = 0;

function check(ok, message) {
    checks++;
    if (!ok) {
        failures++;
        console.log(`FAIL ${message}`);
    }
}

function generate(text, args) {
    return execFileSync(generator, ['--format', 'bbcode', ...args], { input: text }).toString('utf8');
}

// Every tag of the parsed code, depth first, with the tags around it.
function* tags(nodes, around = []) {
    for (const node of nodes ?? []) {
        if (typeof node !== 'object' || node === null) continue;
        yield { node, around };
        yield* tags(node.content, [...around, node.tag]);
    }
}

function text(nodes) {
    return (nodes ?? []).map(n => (typeof n === 'object' && n !== null ? text(n.content) : String(n))).join('');
}

// The address of a [url=X] tag, as the parser reads it.
function urlOf(node) {
    const keys = Object.keys(node.attrs ?? {});
    return keys.length ? keys[0] : text(node.content);
}

function safe(address) {
    const head = address.split(/[/?#]/)[0].toLowerCase();
    if (!head.includes(':')) return !head.includes('&');
    return ['http', 'https', 'mailto'].includes(head.slice(0, head.indexOf(':')));
}

const effects = [
    [],
    ['--set', 'GradientOn=1'],
    ['--set', 'GradientOn=1', '--compact'],
    ['--set', 'WavesOn=1', '--set', 'GradientOn=1', '--percent-sizes'],
    ['--rainbow', '0,360', '--set', 'Bold=1', '--set', 'Alignment=1'],
];

// Typed links and pictures: a script or data address stays text, blanks are trimmed.
const typed =
    '<a href="javascript:alert(1)">un</a> <img src=javascript:alert(2)> ' +
    '<a href="  http://e.org/  ">deux</a> <img src=" p.png "> <a href=" JaVaScRiPt:x">trois</a> ' +
    '<img src="data:text/html,x"> <a href="javascript&#58;y">quatre</a> <a href="it\'s.html">cinq</a> ' +
    '<a href="mailto:moi@x.fr">six</a> <img src="https://e.org/a b.png">';
for (const args of effects) {
    const code = generate(typed, args);
    const name = `typed tags ${args.join(' ')}`;
    const links = [];
    const pictures = [];
    for (const { node } of tags(parse(code))) {
        if (node.tag === 'url') links.push(urlOf(node));
        if (node.tag === 'img') pictures.push(text(node.content));
    }
    check(JSON.stringify(links) === JSON.stringify(['http://e.org/', 'it%27s.html', 'mailto:moi@x.fr']),
          `${name}: links ${JSON.stringify(links)}`);
    check(JSON.stringify(pictures) === JSON.stringify(['p.png', 'https://e.org/a%20b.png']),
          `${name}: pictures ${JSON.stringify(pictures)}`);
    for (const address of [...links, ...pictures])
        check(safe(address) && address.trim() === address && !address.startsWith('%20'),
              `${name}: address ${address}`);
    // The parser writes the text's own HTML as it is (a forum escapes it); the links and
    // pictures it makes of BBCode have their ":" written %3A.
    const html = bbobHTML(code, presetHTML5());
    check(!/javascript%3A|data%3A/i.test(html), `${name}: ${html}`);
}

// The signature's text cannot open or close a tag of the program's own, whatever brackets
// it holds; a script address is left out.
for (const signature of ['[b]x', '[/color][/size]x[url=javascript:y]z[/url]', '[/b][i]x[img]p[/img]']) {
    for (const args of [[], ['--set', 'GradientOn=1', '--set', 'Bold=1', '--compact']]) {
        const code = generate('Bonjour', [...args, '--set', 'SignatureOn=1',
                                          '--set', `SignatureText=${signature}`,
                                          '--set', 'SignatureImageUrl=javascript:z',
                                          '--set', 'SignatureLink=http://e.org/']);
        const name = `signature ${JSON.stringify(signature)} ${args.join(' ')}`;
        const parsed = parse(code);
        const own = ['b', 'i', 'u', 's', 'url', 'img', 'color', 'size', 'font', 'center', 'right', 'sup', 'sub'];
        const found = [...tags(parsed)].filter(({ node }) => own.includes(node.tag));
        // The signature: [size][color][b] around its text, nothing inside.
        const block = found.filter(({ node }) => node.tag === 'size' && text(node.content).includes('x'));
        check(block.length === 1, `${name}: ${code}`);
        if (block.length === 1) {
            const inside = [...tags(block[0].node.content)].map(({ node }) => node.tag);
            check(JSON.stringify(inside.filter(t => own.includes(t))) === JSON.stringify(['color', 'b']),
                  `${name}: tags in the signature ${JSON.stringify(inside)} (${code})`);
        }
        check(!found.some(({ node }) => node.tag === 'url' || node.tag === 'img'),
              `${name}: a link or a picture (${code})`);
        const html = bbobHTML(code, presetHTML5());
        check(!/<(a|img)\b[^>]*javascript/i.test(html), `${name}: ${html}`);
    }
}

// Every text comes out whole, in every style and effect: what the parser renders, its tags
// taken out, is the text as typed (BBCode writes spaces and line breaks as typed).
// (Brackets the user types are BBCode of the user's own, read as tags.)
const texts = ['Bonjour à  tous\r\nça va ?', 'e\u0301mile 👍🏽 a < b', 'Zoë   !'];
const styles = [
    [], ['--set', 'Bold=1', '--set', 'Italic=2', '--set', 'Underline=4', '--set', 'StrikeOut=8'],
    ['--set', 'Alignment=1'], ['--set', 'Alignment=2', '--set', 'IgnoreTextTags=1'],
];
for (const t of texts)
    for (const style of styles)
        for (const args of [...effects, ['--set', 'WavesOn=1', '--set', 'WavesKind=1', '--compact']]) {
            const code = generate(t, [...style, ...args]);
            const shown = text(parse(code));
            check(shown === t, `${JSON.stringify(t)} ${[...style, ...args].join(' ')}: ${JSON.stringify(shown)}`);
        }

console.log(`${checks - failures} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
