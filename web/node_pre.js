// Prepended to the simulator under node: this emscripten would fetch() the
// wasm by its file name when node has fetch (18 and later), which fails; the
// bytes are read from beside the script instead.
Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'whirligo.wasm'));
