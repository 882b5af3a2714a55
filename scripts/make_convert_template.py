#!/usr/bin/env python3
"""Writes the converter's default template: one header row and one band row
with a tag per column of the daily result log. Run with python3-openpyxl:
    /usr/bin/python3 scripts/make_convert_template.py assets/Convert_Templates/Export.xlsx
"""
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Font, PatternFill
from openpyxl.utils import get_column_letter
from openpyxl.workbook.defined_name import DefinedName

COLUMNS = ["Count", "Date", "Time", "Serial", "Toolno", "Toolname", "Batch", "Comment",
           "_Program", "Result", "Step", "_Unit", "TotalTorque", "TotalAngle", "TotalTime"]
for step in range(1, 9):
    COLUMNS += [f"Step{step}Torque", f"Step{step}Angle", f"Step{step}Time"]
COLUMNS += ["MinTargetTorque", "MaxTargetTorque"]
assert len(COLUMNS) == 41

wb = Workbook()
ws = wb.active
ws.title = "Log"
header_font = Font(bold=True)
header_fill = PatternFill("solid", fgColor="DDEBF7")
for i, name in enumerate(COLUMNS, start=1):
    head = ws.cell(row=1, column=i, value=name.lstrip("_"))
    head.font = header_font
    head.fill = header_fill
    head.alignment = Alignment(horizontal="center")
    cell = ws.cell(row=2, column=i, value=f"<#ExportValues.{name}>")
    if name == "Date":
        cell.number_format = "yyyy-mm-dd"
    elif name == "Time":
        cell.number_format = "hh:mm:ss"
    width = 12
    if name in ("Toolno", "Toolname", "Batch", "Comment"):
        width = 24
    elif name in ("Count", "Result", "Step", "_Program", "_Unit"):
        width = 9
    ws.column_dimensions[get_column_letter(i)].width = width
ws.freeze_panes = "A2"
last = get_column_letter(len(COLUMNS))
wb.defined_names.append(DefinedName("__ExportValues__", attr_text=f"Log!$A$2:${last}$2"))
wb.save(sys.argv[1])
