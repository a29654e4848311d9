#!/usr/bin/env python3
"""Writes the seed corpus of the project-file fuzz target into fuzz/corpus/ (run once by hand;
the corpus is checked in). Usage: fuzz/make_corpus.py BUILD/bin/guar.db

One file per table with a typical value for every column of it, one file per value type with
its edge cases, and files for the format's own edge cases (line ends, short lines, row numbers,
retired columns, Windows-1252 bytes)."""
import os, sqlite3, sys

db = sqlite3.connect(sys.argv[1])
here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, 'corpus')
os.makedirs(out, exist_ok=True)
for f in os.listdir(out):
    os.remove(os.path.join(out, f))

def write(name, lines, end=b'\r\n', last_end=True):
    data = b''
    for i, l in enumerate(lines):
        data += l.encode('cp1252') if isinstance(l, str) else l
        if i + 1 < len(lines) or last_end:
            data += end
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)

TYPICAL = {1: 'True', 2: '7', 3: '12', 4: '70000', 5: '950.25', 6: '0.5', 7: '0.0725', 8: '6/5/2002',
           9: 'ab', 10: "O'Neil's text", 11: 'bin', 12: 'first line|CR|second line', 16: '123456789012',
           17: 'vb', 18: 'c', 19: '1.5', 20: '2.25', 21: '3.125'}
EDGES = {
    'number': ['0', '-0', '1e3', '1E-3', '.5', '5.', '+7', ' 12 ', '1e309', '-1e400', '9' * 40, 'abc', '', '1,5', '$5'],
    'text': ['', 'a\tb', '|CR|', '|CR|CR|', 'x|CR', "''", '\u20ac\u00e9\u00ff', 'a\rb', ' lead and trail '],
    'date': ['6/5/2002', '06/05/02', '2002-06-05', '6/5/2002 2:30:00 PM', '2/30/2002', '13/1/2002', '1/1/29', '1/1/30', ''],
    'bool': ['True', 'False', 'true', '0', '1', '-1', '2', 'Maybe', ''],
}
tables = {}
for t, c, ty, cap in db.execute('SELECT TABLE_NAME, COLUMN_NAME, TYPE_CODE, CAPTION FROM QV_COLUMNS '
                                'ORDER BY TABLE_POS, COLUMN_POS'):
    tables.setdefault(t, []).append((c, ty, cap))

kinds = {'number': {2, 3, 4, 5, 6, 7, 16, 19, 20, 21}, 'text': {10, 12, 18}, 'date': {8}, 'bool': {1}}
example = {}
for t, cols in tables.items():
    key = next((c for c, ty, cap in cols if cap == 'ROW_KEY'), None)
    lines = []
    for row in (1, 2) if key else (1,):
        for c, ty, cap in cols:
            v = str(row) if c == key else TYPICAL.get(ty, 'x')
            lines.append(f'{t}\t{c}\t{row}\t{v}')
            for kind, codes in kinds.items():
                if ty in codes and kind not in example:
                    example[kind] = (t, c, key)
    write(f'table-{t}.qv2', lines)

for kind, values in EDGES.items():
    t, c, key = example[kind]
    write(f'type-{kind}.qv2', [f'{t}\t{c}\t{i + 1 if key else 1}\t{v}' for i, v in enumerate(values)])

t, c, key = example['text']
write('edge-lf-only.qv2', [f'{t}\t{c}\t1\tunix'], end=b'\n')
write('edge-no-last-line-end.qv2', [f'{t}\t{c}\t1\tcut sho'], last_end=False)
write('edge-empty.qv2', [])
write('edge-blank-lines.qv2', ['', f'{t}\t{c}\t1\tx', '', ''])
write('edge-short-lines.qv2', [t, f'{t}\t{c}', f'{t}\t{c}\t1', f'{t}\t{c}\t1\t'])
write('edge-unknown.qv2', ['Nowhere\tX\t1\ta', f'{t}\tNO_COLUMN\t1\tb', f'{t.upper()}\t{c.lower()}\t1\tcase'])
write('edge-retired.qv2', ['PROJECT\tCHK_ALL\t1\t1', 'PROJECT\tCHK_LOAN_INFO_0\t1\t3'])
write('edge-cp1252.qv2', [f'{t}\t{c}\t1\t'.encode('cp1252') + bytes(range(0x80, 0x100)),
                          f'{t}\t{c}\t1\t'.encode('cp1252') + bytes([0x81, 0x8d, 0x8f, 0x90, 0x9d, 0x00, 0x01, 0x1f])])
kt, kc, kk = next((t, c, key) for t, cols in tables.items() for c, ty, cap in cols
                  for key in [next((x for x, _, cp in cols if cp == 'ROW_KEY'), None)] if key and c != key and ty in kinds['text'])
rows = ['1', '-1', '+2', '0', '32767', '-32768', '32768', '-32769', '1e9', '3e1', '1e-9', '\u00a07', ' 7', '7 ', '0' * 70 + '5',
        '7.0', '', '--1', '0x10', '99999999999999999999']
write('edge-row-numbers.qv2', [f'{kt}\t{kc}\t{r}\tv{i}' for i, r in enumerate(rows)])
write('edge-key-lines.qv2', [f'{kt}\t{kk}\t4\t9', f'{kt}\t{kc}\t4\tfour', f'{kt}\t{kk}\t5\t5', f'{kt}\t{kc}\t5\tfive'])
single = next(t for t, cols in tables.items() if not any(cap == 'ROW_KEY' for _, _, cap in cols))
sc = tables[single][0][0]
write('edge-single-row.qv2', [f'{single}\t{sc}\t1\tone', f'{single}\t{sc}\t2\ttwo', f'{single}\t{sc}\t7\tseven'])
print(len(os.listdir(out)), 'files in', out)
