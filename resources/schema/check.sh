#!/bin/sh
# Loads every schema and data file into temporary databases and fails on the first error.
# Also checks the declared types against the allowed vocabulary, that schema files hold only
# CREATE statements and data files only INSERTs, and that the saved borrower/lender lists
# repeat the working tables' columns in the same order.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

fail() { echo "check.sh: $*" >&2; exit 1; }
command -v sqlite3 >/dev/null || fail "sqlite3 not found"

# statement kinds: every statement of a schema file starts with CREATE, of a data file with INSERT
only() { # file keyword
    bad=$(sed -e 's/--.*$//' "$here/$1" | tr '\n' ' ' | tr ';' '\n' \
          | sed -e 's/^[[:space:]]*//' | grep -v '^$' | grep -vi "^$2" || true)
    [ -z "$bad" ] || fail "$1: statement other than $2: $(echo "$bad" | head -n 1 | cut -c1-80)"
}
for f in guar.sql fldcodes.sql global.sql; do only "$f" CREATE; done
for f in codelists.sql fldcodes_data.sql global_data.sql; do only "$f" INSERT; done

load() { # db file...
    db=$1; shift
    for f in "$@"; do
        sqlite3 -bail "$tmp/$db" < "$here/$f" || fail "$f does not load into $db"
    done
}
load guar.db guar.sql
load fldcodes.db fldcodes.sql codelists.sql fldcodes_data.sql
load global.db global.sql global_data.sql

cols() { # db -> table|position|column|type
    sqlite3 -bail "$tmp/$1" "SELECT m.name, p.cid, p.name, p.type FROM sqlite_master m,
        pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'
        ORDER BY m.rowid, p.cid;"
}
types='^(TEXT\(([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\)|LONGTEXT|CHAR\([1-9][0-9]*\)|DATETIME|BOOLEAN|TINYINT|SMALLINT|INTEGER|CURRENCY|FLOAT|DOUBLE)( ROW_KEY)?$'
for db in guar.db fldcodes.db global.db; do
    cols "$db" > "$tmp/$db.cols"
    bad=$(cut -d'|' -f4 "$tmp/$db.cols" | grep -Ev "$types" || true)
    [ -z "$bad" ] || fail "$db: type outside the vocabulary: $(echo "$bad" | head -n 1)"
    bad=$(cut -d'|' -f3 "$tmp/$db.cols" | grep -Ev '^[A-Za-z0-9_]+$' || true)
    [ -z "$bad" ] || fail "$db: column name not plain: $(echo "$bad" | head -n 1)"
    multi=$(grep ' ROW_KEY$' "$tmp/$db.cols" | cut -d'|' -f1 | sort | uniq -d)
    [ -z "$multi" ] || fail "$db: more than one ROW_KEY column in $multi"
done

# the global lists: own key first, then the working table's columns in the same order
same() { # table count
    grep "^$1|" "$tmp/guar.db.cols" | head -n "$2" | cut -d'|' -f3,4 > "$tmp/w"
    grep "^$1|" "$tmp/global.db.cols" | tail -n +2 | cut -d'|' -f3,4 > "$tmp/g"
    [ "$(wc -l < "$tmp/w")" -eq "$2" ] || fail "working $1 does not have $2 columns"
    cmp -s "$tmp/w" "$tmp/g" || fail "global $1 does not repeat the working columns in order"
}
same Borrower 25
same Lender 21

echo "schema OK"
