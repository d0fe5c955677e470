#!/usr/bin/env python3
"""Spreadsheets made and read by other programs' libraries, for the exchange tests.

  workbook_fixtures.py xls OUT.xls           writes a small .xls with xlwt
  workbook_fixtures.py xls-values OUT.xls  one row of booleans, numbers and a text
  workbook_fixtures.py xls-wide OUT.xls N    a .xls whose one row runs N columns wide
  workbook_fixtures.py xls-far-dates OUT.xls a date column holding numbers no date can have
  workbook_fixtures.py xls-two-sheets OUT.xls ROWS COLS  two sheets, each used to its far corner
  workbook_fixtures.py xls-rows-only OUT.xls ROWS SHEET  sheet SHEET (0 or 1) of two is empty and
                                           claims ROWS rows and no column; the other holds one cell
  workbook_fixtures.py dump IN.xlsx          prints what openpyxl reads, as JSON
"""
import datetime
import json
import sys


def write_xls(path):
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("کالاها")
    date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    rows = [
        ["شرح کالا", "تعداد", "فی", "تاریخ"],
        ["پیچ", 12, 2500.5, datetime.date(2024, 3, 20)],
        ["مهره", -3, 0.1, datetime.date(1999, 12, 31)],
    ]
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if isinstance(value, datetime.date):
                sheet.write(r + 1, c + 1, value, date_style)
            else:
                sheet.write(r + 1, c + 1, value)
    book.add_sheet("Second").write(0, 0, "x")
    book.save(path)


def write_values_xls(path):
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("values")
    for c, value in enumerate([True, False, 1e-7, 1e22, 1234.5, -0.25, "متن"]):
        sheet.write(0, c, value)
    book.save(path)


def write_wide_xls(path, columns):
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("wide")
    for c in range(columns):
        sheet.write(0, c, c)
    book.save(path)


def write_far_dates_xls(path):
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("dates")
    date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    sheet.write(0, 0, "تاریخ")
    # A real date, then numbers in the date's format: a NUMBER record, an RK integer, a negative.
    for r, value in enumerate([datetime.date(2024, 3, 20), 2000000000.5, 500000000, -7], start=1):
        sheet.write(r, 0, value, date_style)
    book.save(path)


def write_two_sheets_xls(path, rows, columns):
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    for name in ("first", "second"):
        sheet = book.add_sheet(name)
        sheet.write(0, 0, "a")
        sheet.write(rows - 1, columns - 1, "z")
    book.save(path)


def write_rows_only_xls(path, rows, lying_sheet):
    import struct
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    for sheet, name in enumerate(("first", "second")):
        # The lying sheet holds no cell, as its range says; the other one holds one.
        added = book.add_sheet(name)
        if sheet != lying_sheet:
            added.write(0, 0, name)
    book.save(path)
    data = bytearray(open(path, "rb").read())
    # Each sheet's used range (DIMENSIONS: first row, row past the last, first column, column
    # past the last), in sheet order; the workbook stream lies in the file whole.
    found = [i for i in range(len(data) - 18) if data[i:i + 4] == b"\x00\x02\x0e\x00"]
    struct.pack_into("<IIHH", data, found[lying_sheet] + 4, 0, rows, 0, 0)
    open(path, "wb").write(data)


def dump_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheets = []
    for ws in book.worksheets:
        cells = {}
        bold = []
        fonts = {}
        align = {}
        borders = {}
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is not None:
                    cells[cell.coordinate] = cell.value
                if cell.font is not None and cell.font.b:
                    bold.append(cell.coordinate)
                if cell.font is not None and cell.value is not None:
                    fonts[cell.coordinate] = [cell.font.name, cell.font.sz, bool(cell.font.i)]
                if cell.alignment is not None and (cell.alignment.horizontal or cell.alignment.vertical):
                    align[cell.coordinate] = [cell.alignment.horizontal, cell.alignment.vertical]
                b = cell.border
                edges = "".join(k for k, side in (("t", b.top), ("b", b.bottom), ("l", b.left), ("r", b.right))
                                if side is not None and side.style)
                if edges:
                    borders[cell.coordinate] = edges
        sheets.append({
            "name": ws.title,
            "rtl": bool(ws.sheet_view.rightToLeft),
            "cells": cells,
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "bold": bold,
            "fonts": fonts,
            "align": align,
            "borders": borders,
            "printGridLines": bool(ws.print_options.gridLines),
            "centred": bool(ws.print_options.horizontalCentered),
        })
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False, sort_keys=True)


if __name__ == "__main__":
    if sys.argv[1] == "xls":
        write_xls(sys.argv[2])
    elif sys.argv[1] == "xls-values":
        write_values_xls(sys.argv[2])
    elif sys.argv[1] == "xls-wide":
        write_wide_xls(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1] == "xls-far-dates":
        write_far_dates_xls(sys.argv[2])
    elif sys.argv[1] == "xls-two-sheets":
        write_two_sheets_xls(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif sys.argv[1] == "xls-rows-only":
        write_rows_only_xls(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif sys.argv[1] == "dump":
        dump_xlsx(sys.argv[2])
    else:
        sys.exit("unknown command " + sys.argv[1])
