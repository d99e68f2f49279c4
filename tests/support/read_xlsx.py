#!/usr/bin/env python3
"""Reads the first sheet of an .xlsx file with openpyxl, a reader that is
not ours, and prints it as JSON on stdout.

usage: read_xlsx.py FILE

The output is a list of rows from row 1 to the last, each a list of cells
from column A to the last: null for an empty cell, otherwise [type, value]
with openpyxl's type ("s" text, "n" number, "d" date, "b" true/false).
"""
import json
import sys

import openpyxl


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    sheet = book.worksheets[0]
    rows = []
    for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, min_col=1,
                               max_col=sheet.max_column):
        rows.append([None if cell.value is None else [cell.data_type, str(cell.value)]
                     for cell in row])
    json.dump(rows, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
