#pragma once

class QComboBox;
class QStandardItemModel;

// Puts a lookup list (TfrmDM's departments, persons, warehouses, ...) into a
// choice box as the box's own copy, with nothing chosen.  The lookup lists
// are shared and read again by every window that asks for one: a box
// showing the shared list itself would lose its choice, or get the first
// entry chosen for it, whenever another box or window reads that list.
void setChoices(QComboBox* box, const QStandardItemModel* list);

// Widens the box to show its longest entry whole (only the longest few
// texts are measured: a file may hold thousands of persons).
void fitToChoices(QComboBox* box);
