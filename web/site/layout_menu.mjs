// The main menu's layout: its buttons are the page's (index.html); the emblem is drawn here.
import { element, fromTemplate, noLayout } from './layout_parts.mjs';

export function menuLayout() {
  const root = fromTemplate('layout-menu');
  const heart = '0110110' + '1111111' + '1111111' + '0111110' + '0011100' + '0001000';
  const emblem = root.querySelector('.emblem');
  for (const bit of heart) emblem.append(element('span', bit === '1' ? 'on' : ''));
  return { ...noLayout, root };
}
