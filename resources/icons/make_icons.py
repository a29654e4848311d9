#!/usr/bin/env python3
"""Draws the shell's icons as small SVG files (run from this folder: python3 make_icons.py)."""

HEAD = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" width="48" height="48">'
W = 'fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"'
WF = 'fill="#fff"'
D = 'fill="none" stroke="#27364f" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"'


def save(name, body):
    with open(name + '.svg', 'w') as f:
        f.write(HEAD + body + '</svg>\n')


def tile(top, bottom, glyph, key):
    grad = (f'<defs><linearGradient id="g{key}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect x="2" y="2" width="44" height="44" rx="9" fill="url(#g{key})" stroke="#0003" stroke-width="1"/>')
    return grad + glyph


LENDER = ('#4f86c6', '#1f4f8f')
BORROWER = ('#4fae6a', '#22713b')
AGENCY = ('#b5683a', '#7a3a17')

glyphs = {
    0: f'<path {W} d="M10 18 L24 9 L38 18 Z M12 36 H36 M15 21 V33 M21 21 V33 M27 21 V33 M33 21 V33 M10 39 H38"/>',
    1: f'<ellipse cx="24" cy="15" rx="11" ry="4" {W}/><path {W} d="M13 15 V33 C13 38 35 38 35 33 V15 M13 21 C13 26 35 26 35 21 M13 27 C13 32 35 32 35 27"/>',
    2: f'<path {W} d="M9 25 L24 12 L39 25 M13 22 V38 H35 V22"/><circle cx="24" cy="29" r="3" {WF}/><path {W} d="M24 32 V35"/>',
    3: f'<path {W} d="M9 39 H39 M13 39 V28 M21 39 V22 M29 39 V16 M37 39 V10"/>',
    4: f'<path {W} d="M13 8 H29 L36 15 V40 H13 Z M29 8 V15 H36"/><path {W} d="M28 21 H22 C19 21 19 26 22 26 H26 C29 26 29 31 26 31 H20 M24 18 V34"/>',
    5: f'<circle cx="24" cy="16" r="7" {W}/><path {W} d="M10 40 C10 29 38 29 38 40"/>',
    6: f'<path {W} d="M11 9 H37 V39 H11 Z M16 17 H32 M16 24 H32 M16 31 H26"/>',
    7: f'<path {W} d="M8 39 V22 L17 27 V22 L26 27 V12 H33 V39 Z M8 39 H40"/>',
    8: f'<circle cx="17" cy="17" r="5.5" {W}/><circle cx="32" cy="17" r="5.5" {W}/><path {W} d="M6 38 C6 28 28 28 28 38 M25 29 C30 27 42 28 42 38"/>',
    9: f'<path {W} d="M12 38 C12 20 22 10 38 10 C38 28 28 38 12 38 Z M12 38 L28 22"/>',
    10: f'<path {W} d="M8 16 L24 9 L40 16 V33 L24 40 L8 33 Z M8 16 L24 23 L40 16 M24 23 V40"/>',
    11: f'<path {W} d="M8 17 H40 V38 H8 Z M18 17 V12 H30 V17 M8 26 H40"/>',
    12: f'<path {W} d="M11 40 V10 H31 V40 M31 20 H38 V40 M8 40 H40"/><path {W} d="M17 16 H19 M23 16 H25 M17 23 H19 M23 23 H25 M17 30 H19 M23 30 H25"/>',
    13: f'<path {W} d="M12 11 H36 V41 H12 Z M19 8 H29 V14 H19 Z"/><path {W} d="M17 23 L20 26 L25 20 M28 24 H32 M17 33 L20 36 L25 30 M28 34 H32"/>',
    14: f'<path {W} d="M12 22 H36 V40 H12 Z M17 22 V16 C17 7 31 7 31 16 V22"/><circle cx="24" cy="30" r="2.5" {WF}/><path {W} d="M24 32 V35"/>',
    15: f'<path {W} d="M12 8 H36 V33 H12 Z M17 15 H31 M17 21 H31 M17 27 H25"/><circle cx="32" cy="34" r="5" {W}/><path {W} d="M29 38 L28 44 L32 42 L36 44 L35 38"/>',
    16: f'<ellipse cx="18" cy="30" rx="8" ry="3" {W}/><path {W} d="M10 30 V37 C10 41 26 41 26 37 V30"/><path {W} d="M28 12 H40 M35 7 L40 12 L35 17 M40 24 H28 M33 19 L28 24 L33 29"/>',
    17: f'<path {W} d="M7 10 H29 V25 H16 L10 30 V25 H7 Z"/><path {W} d="M33 17 H41 V32 H38 V37 L32 32 H19 V29"/>',
    18: f'<path {W} d="M7 10 H41 V32 H7 Z M13 17 H35 M13 23 H27"/><circle cx="33" cy="31" r="5" {W}/><path {W} d="M30 35 L29 42 L33 40 L37 42 L36 35"/>',
    19: f'<path {W} d="M24 8 V40 M14 40 H34 M10 14 H38 M10 14 L5 27 H15 Z M38 14 L33 27 H43 Z"/>',
    20: f'<path {W} d="M22 10 A14 14 0 1 0 38 26 H22 Z"/><path {W} d="M27 6 A14 14 0 0 1 42 21 H27 Z"/>',
    21: f'<path {W} d="M8 8 V40 H40"/><path {W} d="M12 33 L20 25 L27 30 L39 15 M33 15 H39 V21"/>',
}

for i, g in glyphs.items():
    colours = LENDER if i < 5 else BORROWER if i < 13 else AGENCY
    save(f'section{i}', tile(*colours, g, i))

# The two completeness marks.
save('check', '<circle cx="24" cy="24" r="21" fill="#1e8e3e" stroke="#fff" stroke-width="3"/>'
              '<path d="M13 25 L21 33 L36 16" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
save('question', '<circle cx="24" cy="24" r="21" fill="#e8a317" stroke="#fff" stroke-width="3"/>'
                 '<path d="M17 18 C17 9 31 9 31 18 C31 24 24 24 24 30" fill="none" stroke="#fff" stroke-width="5.5" stroke-linecap="round"/>'
                 '<circle cx="24" cy="37.5" r="3.4" fill="#fff"/>')

# Toolbar buttons: dark line drawings with one accent colour.
A = '#2f6fb3'
tools = {
    'new': f'<path d="M12 5 H29 L37 13 V43 H12 Z" fill="#fff" stroke="#27364f" stroke-width="2.6" stroke-linejoin="round"/><path {D} d="M29 5 V13 H37"/><path d="M24 22 V36 M17 29 H31" stroke="{A}" stroke-width="4" stroke-linecap="round"/>',
    'open': f'<path d="M5 12 H19 L23 16 H41 V40 H5 Z" fill="#f2c14e" stroke="#27364f" stroke-width="2.6" stroke-linejoin="round"/><path d="M5 40 L11 22 H46 L40 40 Z" fill="#f8d77e" stroke="#27364f" stroke-width="2.6" stroke-linejoin="round"/>',
    'save': f'<path d="M7 7 H35 L41 13 V41 H7 Z" fill="{A}" stroke="#27364f" stroke-width="2.6" stroke-linejoin="round"/><rect x="14" y="7" width="18" height="11" fill="#fff" stroke="#27364f" stroke-width="2"/><rect x="13" y="26" width="22" height="15" fill="#fff" stroke="#27364f" stroke-width="2"/>',
    'print': f'<rect x="13" y="6" width="22" height="13" fill="#fff" stroke="#27364f" stroke-width="2.6"/><rect x="5" y="18" width="38" height="17" rx="3" fill="#8a9bb3" stroke="#27364f" stroke-width="2.6"/><rect x="13" y="28" width="22" height="14" fill="#fff" stroke="#27364f" stroke-width="2.6"/><circle cx="37" cy="23" r="2" fill="#7CFC00"/>',
    'cut': f'<circle cx="14" cy="36" r="6" {D}/><circle cx="34" cy="36" r="6" {D}/><path {D} d="M18 31 L34 6 M30 31 L14 6"/>',
    'copy': f'<rect x="6" y="6" width="24" height="28" fill="#fff" stroke="#27364f" stroke-width="2.6"/><rect x="18" y="14" width="24" height="28" fill="#dce8f6" stroke="#27364f" stroke-width="2.6"/>',
    'paste': f'<rect x="9" y="9" width="30" height="34" rx="3" fill="#c79a5a" stroke="#27364f" stroke-width="2.6"/><rect x="17" y="5" width="14" height="8" rx="2" fill="#dfe3ea" stroke="#27364f" stroke-width="2.4"/><rect x="15" y="17" width="18" height="20" fill="#fff" stroke="#27364f" stroke-width="2"/>',
    'calc': f'<rect x="10" y="5" width="28" height="38" rx="3" fill="#5b6b82" stroke="#27364f" stroke-width="2.6"/><rect x="14" y="9" width="20" height="8" fill="#d6f5d0"/>' + ''.join(f'<rect x="{14+c*7}" y="{21+r*6.5}" width="5" height="4.5" fill="#fff"/>' for r in range(3) for c in range(3)),
    'spell': f'<text x="4" y="24" font-family="DejaVu Sans, sans-serif" font-weight="bold" font-size="16" fill="#27364f">ABC</text><path d="M12 33 L20 41 L40 25" fill="none" stroke="#1e8e3e" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>',
    'back': f'<circle cx="24" cy="24" r="19" fill="{A}"/><path d="M27 13 L16 24 L27 35 M16 24 H35" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>',
    'forward': f'<circle cx="24" cy="24" r="19" fill="{A}"/><path d="M21 13 L32 24 L21 35 M32 24 H13" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>',
    'home': f'<path d="M6 24 L24 8 L42 24" fill="none" stroke="#27364f" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/><path d="M11 21 V41 H37 V21" fill="#f4e4c1" stroke="#27364f" stroke-width="2.6" stroke-linejoin="round"/><rect x="20" y="28" width="8" height="13" fill="{A}"/>',
    'existing': f'<rect x="5" y="12" width="30" height="26" rx="3" fill="#f4e4c1" stroke="#27364f" stroke-width="2.6"/><circle cx="15" cy="22" r="4" fill="{A}"/><path d="M9 33 C9 26 21 26 21 33" fill="{A}"/><circle cx="33" cy="31" r="7" fill="#fff" stroke="#27364f" stroke-width="3"/><path d="M38 36 L44 42" stroke="#27364f" stroke-width="4" stroke-linecap="round"/>',
    'app': f'<rect x="4" y="4" width="40" height="40" rx="8" fill="#1f4f8f"/><path d="M12 10 H30 L36 16 V38 H12 Z" fill="#fff"/><g fill="none" stroke="#1f4f8f" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"><circle cx="18.5" cy="27" r="4.6"/><path d="M20.5 29.5 L23.5 32.5"/><path d="M25.5 22.5 L29 32 L32.5 22.5"/></g>',
}
for name, body in tools.items():
    save(name, body)
