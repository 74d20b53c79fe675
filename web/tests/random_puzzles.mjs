// Random pictures as the complete solver's families draw them (complete/families.cpp): each cell
// filled when the top 53 bits of a mt19937_64 draw fall under the density, so a seed gives the
// same picture here as in the native suites and assist_bench. With their clues in the keypad's
// form and as the kept clues the screens store.

const mask64 = (1n << 64n) - 1n;

/// std::mt19937_64 seeded with `seed`: `next()` gives its draws as BigInt.
export function mt19937_64(seed) {
  const n = 312;
  const m = 156;
  const upper = mask64 ^ ((1n << 31n) - 1n);
  const lower = (1n << 31n) - 1n;
  const state = new Array(n);
  state[0] = BigInt(seed) & mask64;
  for (let i = 1; i < n; ++i) {
    state[i] = (6364136223846793005n * (state[i - 1] ^ (state[i - 1] >> 62n)) + BigInt(i)) & mask64;
  }
  let index = n;
  const twist = () => {
    for (let i = 0; i < n; ++i) {
      const x = (state[i] & upper) | (state[(i + 1) % n] & lower);
      let shifted = x >> 1n;
      if (x & 1n) shifted ^= 0xB5026F5AA96619E9n;
      state[i] = state[(i + m) % n] ^ shifted;
    }
    index = 0;
  };
  return {
    next() {
      if (index >= n) twist();
      let y = state[index++];
      y ^= (y >> 29n) & 0x5555555555555555n;
      y ^= (y << 17n) & 0x71D67FFFEDA60000n;
      y ^= (y << 37n) & 0xFFF7EEE000000000n;
      y ^= y >> 43n;
      return y & mask64;
    },
  };
}

/// The rows of `complete::random_grid(width, height, density, seed)`, '1' filled and '0' empty.
export function randomPicture(width, height, density, seed) {
  const random = mt19937_64(seed);
  const clamped = Math.min(1, Math.max(0, density));
  const threshold = clamped * 9007199254740992; // 2^53
  const rows = [];
  for (let r = 0; r < height; ++r) {
    let row = '';
    for (let c = 0; c < width; ++c) row += Number(random.next() >> 11n) < threshold ? '1' : '0';
    rows.push(row);
  }
  return rows;
}

/// A line's clue as the keypad types it: its runs joined by '.', "0" for none.
export function clueOf(line) {
  const runs = line.split('0').filter((run) => run.length > 0).map((run) => run.length);
  return runs.length === 0 ? '0' : runs.join('.');
}

/// A picture's puzzle as `readPuzzle` gives one: `width`, `height`, `rows`, `columns`.
export function puzzleOfPicture(rows) {
  const width = rows[0].length;
  const columns = [];
  for (let c = 0; c < width; ++c) columns.push(clueOf(rows.map((row) => row[c]).join('')));
  return { width, height: rows.length, n: width === rows.length ? width : undefined, rows: rows.map(clueOf), columns };
}

/// The settings key of a grid's kept clues, and their value: columns, then rows, each joined by
/// '/', the two parts by '|' (screens/kept_clues.cpp).
export function keptCluesKey(width, height) {
  return `Indices_X${width === height ? width : `${width}x${height}`}`;
}
export function keptCluesValue(puzzle) {
  return `${puzzle.columns.join('/')}|${puzzle.rows.join('/')}`;
}
