#!/usr/bin/env python3
"""Writes an .xls file with one sheet from rows given as JSON on stdin.

usage: write_xls.py OUTPUT SHEETNAME < rows.json

rows.json is a list of rows, each a list of cells: a string is written as
text, a number as a number, null leaves the cell out.
"""
import json
import sys

import xlwt


def main():
    out, sheet_name = sys.argv[1], sys.argv[2]
    rows = json.load(sys.stdin)
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet(sheet_name)
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                sheet.write(r, c, value)
    book.save(out)


if __name__ == "__main__":
    main()
