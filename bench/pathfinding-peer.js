// SPDX-License-Identifier: MIT
// PathFinding.js's AStarFinder and JumpPointFinder under the octile rules (the
// octile heuristic, no diagonal past a wall's corner) on a benchmark map file, as
// bench/PeerBench.cpp times ours. A search changes the grid it runs on, so each
// search gets a fresh copy: the copy and the search are timed apart.
//   node pathfinding-peer.js MODULES FILE START_X START_Y FINISH_X FINISH_Y SEARCHES
// MODULES is the node_modules folder that holds pathfinding. One line per search:
// KIND NANOSECONDS COST, and per copy: KIND-copy NANOSECONDS.
'use strict';
const fs = require('fs');
const path = require('path');

const [modules, file, sx, sy, fx, fy, searches] = process.argv.slice(2);
const PF = require(path.join(modules, 'pathfinding'));

const lines = fs.readFileSync(file, 'latin1').split(/\r?\n/);
const height = Number(lines[1].split(' ')[1]);
const width = Number(lines[2].split(' ')[1]);
const matrix = [];
for (let y = 0; y < height; ++y) {
  const row = lines[4 + y];
  const cells = new Array(width);
  for (let x = 0; x < width; ++x) cells[x] = '.GS'.includes(row[x]) ? 0 : 1;
  matrix.push(cells);
}
const grid = new PF.Grid(width, height, matrix);
const options = {
  diagonalMovement: PF.DiagonalMovement.OnlyWhenNoObstacles,
  heuristic: PF.Heuristic.octile,
};
const finders = [
  ['pf-astar', new PF.AStarFinder(options)],
  ['pf-jps', new PF.JumpPointFinder(options)],
];

// The route's cost: the steps between its points, each straight or diagonal
// (a jump point route's points lie on straight or diagonal lines).
function cost(route) {
  let total = 0;
  for (let i = 1; i < route.length; ++i) {
    const dx = Math.abs(route[i][0] - route[i - 1][0]);
    const dy = Math.abs(route[i][1] - route[i - 1][1]);
    total += Math.max(dx, dy) - Math.min(dx, dy) + Math.SQRT2 * Math.min(dx, dy);
  }
  return total;
}

const ns = (a, b) => Number(b - a);
const args = [Number(sx), Number(sy), Number(fx), Number(fy)];
// A few searches first, untimed, so that the compiler has seen the code.
for (let i = 0; i < 3; ++i)
  for (const [, finder] of finders) finder.findPath(...args, grid.clone());
const out = [];
for (let i = 0; i < Number(searches); ++i) {
  for (const [name, finder] of finders) {
    const t0 = process.hrtime.bigint();
    const copy = grid.clone();
    const t1 = process.hrtime.bigint();
    const route = finder.findPath(...args, copy);
    const t2 = process.hrtime.bigint();
    out.push(`${name}-copy ${ns(t0, t1)}`, `${name} ${ns(t1, t2)} ${cost(route).toFixed(9)}`);
  }
}
process.stdout.write(out.join('\n') + '\n');
