// Packs the page that emcc wrote, in place: the wasm module, a base64 string in a first
// small script of its own, deflated (zlib) and inflated again by the browser's
// DecompressionStream as the page loads, and compiled before the second script runs; the
// script (emcc's runtime and page.js) minified by terser, its local names shortened and its
// dead code dropped. The names the wasm and the test hook reach are quoted keys and fields,
// which terser keeps.
//
//   node pack_page.js daltrove.html    (terser from NODE_PATH: Debian's node-terser)
'use strict';
const fs = require('fs');
const zlib = require('zlib');
const { minify } = require('terser');

const RAW = 'data:application/octet-stream;base64,';
// The packed module keeps a data URL's head, which names what it holds.
const PACKED = 'data:application/zlib;base64,';

// text with the one occurrence of from replaced; an error when there is not exactly one.
function replaceOnce(text, from, to) {
  const at = text.indexOf(from);
  if (at < 0 || text.indexOf(from, at + 1) >= 0) {
    throw new Error('the script does not hold exactly one ' + JSON.stringify(from));
  }
  return text.slice(0, at) + to + text.slice(at + from.length);
}

async function main(file) {
  const html = fs.readFileSync(file, 'utf8');
  const open = html.indexOf('<script>');
  const close = html.lastIndexOf('</script>');
  if (open < 0 || close < open) throw new Error(file + ': no <script> in the page');
  let script = html.slice(open + '<script>'.length, close);
  const found = new RegExp('"' + RAW + '([A-Za-z0-9+/=]+)"').exec(script);
  if (!found) throw new Error(file + ': no wasm module in the script');
  const wasm = Buffer.from(found[1], 'base64');
  const packed = zlib.deflateSync(wasm, { level: 9 }).toString('base64');
  script = replaceOnce(script, found[0], '"' + RAW + '"');
  // The module inflated and compiled as the page loads, and handed to emcc's runtime in
  // place of its own compile. A first small script starts that; the base64 decoded natively
  // where the browser can (Uint8Array.fromBase64), else by a loop. The inflating runs in
  // the microtasks after that script, written into the stream and read from it there (a
  // body read or an asynchronous compile would hand its result over in a task of its own,
  // behind the parser's end, the first style and the load event), and the module is
  // compiled there at once (the browser compiles a function when first called), so that the
  // program starts as soon as the second script has run. A browser that does not compile
  // so large a module on its page's thread compiles it asynchronously.
  script = replaceOnce(script, 'module=new WebAssembly.Module(binary)', 'module=packedModule');
  // The runtime finds its script's directory, to fetch files from, in
  // document.currentScript, which after the await below is always null, so the directory
  // was always empty; the page fetches nothing. Reading it and the regular expression
  // after it cost 0.2 to 0.8 ms to the first picture in Chromium.
  script = replaceOnce(script,
      'if(ENVIRONMENT_IS_WORKER){scriptDirectory=self.location.href}else if(typeof document!="undefined"' +
      '&&document.currentScript){scriptDirectory=document.currentScript.src}' +
      'if(scriptDirectory.indexOf("blob:")!==0){scriptDirectory=scriptDirectory.substr(0,' +
      'scriptDirectory.replace(/[?#].*/,"").lastIndexOf("/")+1)}else{scriptDirectory=""}', '');
  const start = 'var daltroveModule=(function(url){var text=url.slice(url.indexOf(",")+1),bytes;if(Uint8Array.fromBase64){' +
      'bytes=Uint8Array.fromBase64(text)}else{var chars=atob(text);bytes=new Uint8Array(chars.length);' +
      'for(var i=0;i<chars.length;i++)bytes[i]=chars.charCodeAt(i)}' +
      'var inflate=new DecompressionStream("deflate"),writer=inflate.writable.getWriter(),' +
      'reader=inflate.readable.getReader(),parts=[],size=0;writer.write(bytes);writer.close();' +
      'return reader.read().then(function take(part){if(!part.done){parts.push(part.value);size+=part.value.length;' +
      'return reader.read().then(take)}var wasm=new Uint8Array(size),at=0;' +
      'parts.forEach(function(value){wasm.set(value,at);at+=value.length});' +
      'try{return new WebAssembly.Module(wasm)}' +
      'catch(error){if(error instanceof RangeError)return WebAssembly.compile(wasm);throw error}})})("' +
      PACKED + packed + '");';
  script = '(async function(){var packedModule=await daltroveModule;' + script + '})()';
  const options = {
    ecma: 2017,
    compress: { passes: 2 },
    mangle: true,
    // Escapes for every character past ASCII: one such character anywhere makes Chromium
    // decode the whole page about four times slower (0.6 against 0.15 ms in a trace of
    // its load).
    format: { comments: false, ascii_only: true },
  };
  const first = await minify(start, options);
  const result = await minify(script, options);
  if ((first.code + result.code).includes('</script')) {
    throw new Error('the minified script closes its tag');
  }
  const out = html.slice(0, open) + '<script>' + first.code + '</script>\n<script>' +
              result.code + html.slice(close);
  const wide = /[^\x00-\x7f]/.exec(out);
  if (wide) throw new Error('the page holds a character past ASCII at ' + wide.index);
  fs.writeFileSync(file, out);
  console.log('pack_page: ' + html.length + ' bytes to ' + out.length + ' (the wasm ' +
              wasm.length + ' bytes, deflated ' + (packed.length * 3 / 4 | 0) + ')');
}

main(process.argv[2]).catch((error) => {
  console.error('pack_page: ' + error.message);
  process.exit(1);
});
