// The first match of `pattern` in a child process's output (stdout and
// stderr together), within `ms` milliseconds; rejects, with what the child
// said, on time-out or when it exits first.
function waitForLine(child, pattern, ms) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`no ${pattern} within ${ms} ms:\n${text}`)), ms);
    const look = (chunk) => {
      text += chunk.toString();
      const match = text.match(pattern);
      if (match) {
        clearTimeout(timer);
        resolve(match);
      }
    };
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.on('exit', (code) => reject(new Error(`${child.spawnfile} exited (${code}):\n${text}`)));
  });
}

module.exports = { waitForLine };
