// The tutorial's layout: its 15 x 15 cells and the 30 clue fields, rows then columns; the guidance
// and the buttons are the page's (index.html). The guidance takes the height its text needs where
// it can, and a longer text scrolls, with a sign that it does.
import { gridLength, guidanceShare } from './geometry.mjs';
import { whileTyped } from './input.mjs';
import { addCells, element, fitPrinted, fromTemplate, noLayout, placeCells } from './layout_parts.mjs';
import { run } from './page.mjs';

// The order in which a space typed into a field moves the typing focus: rows, then columns.
export function tutorialLayout(n) {
  const root = fromTemplate('layout-tutorial');
  const figure = root.querySelector('.picture .figure');
  const cells = addCells(figure, n, n);
  const fieldOrder = [];
  for (const group of root.querySelectorAll('.field-group')) {
    for (let k = 1; k <= n; ++k) {
      const name = `${group.dataset.prefix}${k}`;
      const row = element('div', 'field-row');
      const label = element('label', '', { for: `field-${name}` });
      label.textContent = `${group.dataset.label} ${k}`;
      const field = element('input', '', {
        id: `field-${name}`, 'data-name': name, 'data-field': '', type: 'text', placeholder: '0',
        autocomplete: 'off', autocorrect: 'off', autocapitalize: 'off', spellcheck: 'false', enterkeyhint: 'next',
      });
      row.append(label, field);
      group.append(row);
    }
  }
  for (let k = 1; k <= n; ++k) fieldOrder.push(`Ligne${k}`);
  for (let k = 1; k <= n; ++k) fieldOrder.push(`Colonne${k}`);
  const nextField = (name) => fieldOrder[(fieldOrder.indexOf(name) + 1) % fieldOrder.length];
  const area = root.querySelector('.guidance-area');
  const boxes = [...area.querySelectorAll('.guidance')];
  const sign = area.querySelector('.scroll-sign');
  const picture = root.querySelector('.picture');
  const panel = picture.querySelector('.result-panel');
  const fields = root.querySelector('.fields');
  // The sign shows while the shown guidance has more below what it shows.
  const showSign = () => {
    const box = boxes.find((shown) => !shown.hidden);
    sign.hidden = !box || box.scrollTop + box.clientHeight >= box.scrollHeight - 1;
  };
  for (const box of boxes) box.addEventListener('scroll', showSign, { passive: true });

  // The guidance takes the height of its text, up to its share of the screen (geometry.mjs) and
  // what the least picture and the fields' least height leave; the picture what is left of that.
  const leastPitch = 8;
  const fit = () => {
    const width = root.clientWidth - 16;
    const style = getComputedStyle(root);
    const shown = [...root.children].filter((child) => child.getClientRects().length > 0);
    // What the bars, the warning, the gaps and the padding take.
    let rest = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom) + parseFloat(style.rowGap) * (shown.length - 1);
    for (const child of shown) if (child !== area && child !== picture && child !== fields) rest += child.offsetHeight;
    const room = root.clientHeight - rest - parseFloat(getComputedStyle(fields).minHeight);
    const box = boxes.find((guidance) => !guidance.hidden);
    area.style.height = '';
    const whole = box ? box.scrollHeight + 2 : 0;
    const wanted = Math.floor(Math.max(40, Math.min(whole, guidanceShare * root.clientHeight, room - gridLength(n, leastPitch))));
    area.style.height = `${wanted}px`;
    // The picture takes at most about 60 % of the width and 28 % of the height.
    const pitch = Math.max(leastPitch, Math.floor(Math.min(17, (width * 0.62 - 5) / n, (root.clientHeight * 0.28) / n,
                                                           (room - wanted - 3) / n)));
    const size = placeCells(cells, n, n, pitch, 0, 0);
    Object.assign(figure.style, { width: `${size.width}px`, height: `${size.height}px` });
    panel.style.height = `${size.height}px`;
    fitPrinted(panel, n, n);
    showSign();
  };
  // The screen writes a guidance and shows the other in one operation: fitted once both are done.
  let refit = 0;
  const fitSoon = () => {
    if (!refit) refit = window.requestAnimationFrame(() => { refit = 0; fit(); });
  };
  return {
    ...noLayout,
    root,
    sized: root,
    fit,
    textChanged(changed) {
      if (changed.closest('.guidance-area') || changed.closest('.result-panel')) fitSoon();
    },
    input(field, event) {
      if (!field.hasAttribute('data-field')) return;
      const name = field.dataset.name;
      whileTyped(typeof event.data === 'string' && event.data.includes(' '), () => {
        run('Verification_clavier', name);
        run('Verification_focus', nextField(name));
      });
    },
  };
}
