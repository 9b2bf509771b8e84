#!/usr/bin/env python3
"""Reads an XLSX workbook with openpyxl, as a spreadsheet program would, and holds every cell of
its first sheet against the CSV file of the same table: the same rows and columns, numbers as
numbers with the decimals the CSV shows, texts as the CSV gives them once Excel's escapes are
undone. Prints what differs and exits with 1; exits with 2 when a file cannot be read.

Usage: xlsx_matches_csv.py BOOK.xlsx TABLE.csv DECIMAL_POINT
"""

import csv
import io
import sys


def csv_rows(path, point):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\xef\xbb\xbf"):
        raise ValueError("the CSV has no byte-order mark")
    text = data[3:].decode("utf-8")
    if text and not text.endswith("\r\n"):
        raise ValueError("the CSV's last line does not end in CR LF")
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=";", quotechar='"'))


def csv_text(field):
    """The text a CSV field stands for: ="0001" keeps its zeros, a leading ' stops a formula."""
    if field.startswith('="') and field.endswith('"'):
        return field[2:-1]
    if field.startswith("'") and field[1:2] in ("=", "+", "-", "@"):
        return field[1:]
    return field


def csv_number(field, point):
    """The value and the count of decimals of a number the CSV shows with `point`."""
    whole, _, decimals = field.partition(point)
    if not whole.lstrip("-").isdigit() or (decimals and not decimals.isdigit()):
        return None
    return float(whole + ("." + decimals if decimals else "")), len(decimals)


def decimals_of(number_format):
    if number_format in ("General", "0"):
        return 0
    if number_format.startswith("0."):
        return len(number_format) - 2
    return None


def compare(book_path, csv_path, point):
    import openpyxl

    book = openpyxl.load_workbook(book_path)
    sheet = book.worksheets[0]
    rows = csv_rows(csv_path, point)
    problems = []
    book_rows = [list(r) for r in sheet.iter_rows()]
    if len(book_rows) != len(rows):
        problems.append(f"{len(book_rows)} rows in the workbook, {len(rows)} in the CSV")
    for r, (cells, fields) in enumerate(zip(book_rows, rows), start=1):
        width = max(len(cells), len(fields))
        for c in range(width):
            cell = cells[c] if c < len(cells) else None
            field = fields[c] if c < len(fields) else ""
            where = f"row {r}, column {c + 1}"
            value = cell.value if cell is not None else None
            if value is None:
                if field != "":
                    problems.append(f"{where}: empty in the workbook, {field!r} in the CSV")
                continue
            if isinstance(value, bool) or not isinstance(value, (int, float, str)):
                problems.append(f"{where}: {value!r} is neither a number nor a text")
                continue
            if isinstance(value, str):
                if csv_text(field) != value:
                    problems.append(f"{where}: text {value!r} in the workbook, {field!r} in the CSV")
                continue
            shown = csv_number(field, point)
            if shown is None:
                problems.append(f"{where}: number {value!r} in the workbook, {field!r} in the CSV")
                continue
            number, decimals = shown
            if decimals_of(cell.number_format) != decimals:
                problems.append(f"{where}: format {cell.number_format!r} in the workbook, "
                                f"{decimals} decimals in the CSV ({field!r})")
            if abs(value - number) > 0.5 * 10 ** -decimals + 1e-9:
                problems.append(f"{where}: {value!r} in the workbook, {field!r} in the CSV")
    return problems


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    try:
        problems = compare(sys.argv[1], sys.argv[2], sys.argv[3])
    except Exception as e:  # a workbook a reader refuses is the fault this check is for
        print(f"cannot read {sys.argv[1]} or {sys.argv[2]}: {type(e).__name__}: {e}")
        return 2
    for p in problems[:20]:
        print(p)
    if len(problems) > 20:
        print(f"... and {len(problems) - 20} more")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
