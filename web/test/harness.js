// What both page tests share: checks counted as they go, the child
// processes they start (stopped when the test ends), and waiting for a
// child's output.
const { spawn } = require('child_process');

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Each check prints ok or FAIL; `results.failures` counts the failed ones.
const results = { failures: 0 };
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`);
  if (!ok) results.failures++;
  return ok;
}

const children = [];
function start(command, args) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  children.push(child);
  return child;
}
function stopAll() {
  for (const child of children) if (child.exitCode === null) child.kill('SIGTERM');
}
process.on('exit', stopAll);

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

module.exports = { sleep, results, check, children, start, stopAll, waitForLine };
