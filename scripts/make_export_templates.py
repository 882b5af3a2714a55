#!/usr/bin/env python3
"""Writes the main program's default export templates: the results export
(one band row per result, the report variables above it) and the curve
export (one band row per curve point). Run with python3-openpyxl:
    /usr/bin/python3 scripts/make_export_templates.py assets
which writes assets/templates/Export.xlsx and assets/graph_templates/Graph.xlsx.
"""
import os
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Font, PatternFill
from openpyxl.utils import get_column_letter
from openpyxl.workbook.defined_name import DefinedName

RESULT_COLUMNS = ["Count", "Date", "Time", "Serial", "_Program", "Result", "Step", "_Unit",
                  "TotalTorque", "TotalAngle", "TotalTime"]
for step in range(1, 9):
    RESULT_COLUMNS += [f"Step{step}Torque", f"Step{step}Angle", f"Step{step}Time"]
RESULT_COLUMNS += ["Toolno", "Toolname", "Batch", "Comment", "MinTargetTorque", "MaxTargetTorque",
                   "ExtTorque", "ExtTorqueUnit"]
assert len(RESULT_COLUMNS) == 43

GRAPH_COLUMNS = ["Torque", "Angle", "Time", "Speed", "Power", "Trq2", "Step"]

RESULT_VARIABLES = ["ExportDate", "SerialNumber", "SensorType", "Partno", "Partname", "Batch", "Comment"]
GRAPH_VARIABLES = ["ExportDate", "SerialNumber", "SensorType", "Unit", "unit2ndtorque", "Partno",
                   "Partname", "Batch", "Comment"]

HEADER_FONT = Font(bold=True)
HEADER_FILL = PatternFill("solid", fgColor="DDEBF7")
WIDE = ("Serial", "Toolno", "Toolname", "Batch", "Comment")
NARROW = ("Count", "Result", "Step", "_Program", "_Unit", "ExtTorqueUnit")


def build(path, title, variables, columns, time_format):
    """time_format: the number format of the column "Time"."""
    wb = Workbook()
    ws = wb.active
    ws.title = title
    # The report variables, one per line: caption and tag.
    for row, name in enumerate(variables, start=1):
        ws.cell(row=row, column=1, value=name).font = HEADER_FONT
        cell = ws.cell(row=row, column=2, value=f"<#{name}>")
        if name == "ExportDate":
            cell.number_format = "yyyy-mm-dd hh:mm:ss"
        cell.alignment = Alignment(horizontal="left")
    head_row = len(variables) + 2
    band_row = head_row + 1
    for i, name in enumerate(columns, start=1):
        head = ws.cell(row=head_row, column=i, value=name.lstrip("_"))
        head.font = HEADER_FONT
        head.fill = HEADER_FILL
        head.alignment = Alignment(horizontal="center")
        cell = ws.cell(row=band_row, column=i, value=f"<#ExportValues.{name}>")
        if name == "Date":
            cell.number_format = "yyyy-mm-dd"
        elif name == "Time":
            cell.number_format = time_format
        width = 12
        if name in WIDE:
            width = 20
        elif name in NARROW:
            width = 9
        ws.column_dimensions[get_column_letter(i)].width = width
    ws.column_dimensions["A"].width = max(ws.column_dimensions["A"].width or 0, 14)
    ws.freeze_panes = f"A{band_row}"
    last = get_column_letter(len(columns))
    wb.defined_names.append(
        DefinedName("__ExportValues__", attr_text=f"{title}!$A${band_row}:${last}${band_row}"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    wb.save(path)


root = sys.argv[1]
# A result's Time is its time of day; a curve point's Time is a number of
# seconds since the rundown's start, which a time-of-day format would show as
# a clock time (0.001 s as 00:01:26).
build(os.path.join(root, "templates", "Export.xlsx"), "Results", RESULT_VARIABLES, RESULT_COLUMNS,
      "hh:mm:ss")
build(os.path.join(root, "graph_templates", "Graph.xlsx"), "Curve", GRAPH_VARIABLES, GRAPH_COLUMNS,
      "0.000")
