#!/usr/bin/env bash
# Takes the README pictures again: the login window, the main window, the
# item master, the person editor, a purchase-in made from a request, the
# requisition window, the purchase query, the stock list and the
# requisition statistics (queried), and the item import, on a fresh data folder with the sample rows of
# sample.sql.  Run from the repository root after building.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
TOOL="${LANSUI_BUILD_DIR:-$ROOT/build}/tools/lansui_screenshot"
OUT="$ROOT/docs/images"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Settings of this run stay in the temporary folder.
export XDG_CONFIG_HOME="$DATA/config"

"$TOOL" --data-dir "$DATA/data" --sql "$ROOT/tools/screenshot/sample.sql" --login --out "$OUT/login.png"
"$TOOL" --data-dir "$DATA/data" --out "$OUT/main-window.png"
"$TOOL" --data-dir "$DATA/data" --window TfrmArticle_M --out "$OUT/item-master.png"
"$TOOL" --data-dir "$DATA/data" --window TfrmPerson --out "$OUT/person.png"
"$TOOL" --data-dir "$DATA/data" --window TfrmIN_CG --option 2612100001 --out "$OUT/purchase-in.png"
"$TOOL" --data-dir "$DATA/data" --window TfrmOut_LY --out "$OUT/requisition.png"
"$TOOL" --data-dir "$DATA/data" --window TfrmIn_CG_Q --query --out "$OUT/purchase-query.png"
"$TOOL" --data-dir "$DATA/data" --window TfrmWare_Q --query --out "$OUT/stock-list.png"
"$TOOL" --data-dir "$DATA/data" --window TfrmTJ_LY --query --out "$OUT/requisition-statistics.png"
"$TOOL" --data-dir "$DATA/data" --window TfrmIn_A --out "$OUT/item-import.png"
