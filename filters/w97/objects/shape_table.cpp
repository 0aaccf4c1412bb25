// The drawing layer's shape table. The drawing group in the table stream holds the drawing group
// container (settings and the picture store), then one drawing for the main story and one for the
// headers, each after a one-byte label. A drawing's Dg record gives its number of shapes; its
// shapes are shape containers, alone or inside group containers, each with an Sp record (the shape
// id) and property tables. One entry per shape keeps what the reader needs later: the text flow of
// a text box, and the line and wrap distances of a drawn shape.
#include "objects/shape_table.h"

#include <cstdlib>
#include <cstring>

#include "base/allocate.h"
#include "base/proc.h"
#include "objects/drawing_records.h"
#include "objects/spid_index.h"
#include "w97filter/routines.h"

namespace {

// A shape needs at least its container's header and its Sp record, whose body is 8 bytes.
constexpr uint32_t kSpBodyBytes = 8;
constexpr uint32_t kMinShapeBytes = 2 * kDrawingRecordHeaderBytes + kSpBodyBytes;
// A picture store entry needs at least its header and its fixed body.
constexpr uint32_t kMinBseBytes = kDrawingRecordHeaderBytes + kBseFixedBytes;
// Every drawing after the drawing group container is preceded by its label byte.
constexpr uint32_t kDrawingLabelBytes = 1;
// Groups hold shapes and further groups; no document nests them deeper than this.
constexpr uint32_t kMaxGroupDepth = 32;

// Bit 3 of the line booleans: the shape has a line. A boolean word gives only the flags whose
// bit 16 places higher is set; the others it leaves as the shape's other tables, or the
// defaults, have them.
constexpr uint32_t kLineBooleanLine = 0x8;
constexpr uint32_t kLineBooleanLineGiven = kLineBooleanLine << 16;
// A line whose colour is an index is drawn black, as by default.
constexpr uint32_t kBlack = 0;

// What the property tables of one shape give.
struct W97ShapeProps {
  uint32_t pib;
  uint32_t fcPibName;
  bool fPibName;
  uint32_t cropFromTop;
  uint32_t cropFromLeft;
  uint32_t cropFromRight;
  uint32_t cropFromBottom;
  uint8_t txflTextFlow;
  uint32_t lineColor;  // 0x00BBGGRR
  uint32_t lineWidth;  // twips
  bool fNoLine;
  uint32_t dyWrapDistTop;
  uint32_t dxWrapDistLeft;
  uint32_t dxWrapDistRight;
  uint32_t dyWrapDistBottom;
};

constexpr W97ShapeProps kDefaultShapeProps{.dxWrapDistLeft = kDefaultWrapDistSide,
                                           .dxWrapDistRight = kDefaultWrapDistSide};

// The state of one walk over the drawing group.
struct ShapeTableBuild {
  W97EscherCtx* ctx;
  // Where each entry of the picture store begins, so that a pib can be turned into it.
  uint32_t* rgfcBse;
  uint32_t cBse;
  // The entries of the drawing being read: cShapeDrawing from iShapeFirst on, of which the next
  // shape takes iShapeNext.
  uint32_t iShapeFirst;
  uint32_t cShapeDrawing;
  uint32_t iShapeNext;
  bool fDgSeen;
  int32_t result;
};

uint32_t ColorOfLine(uint32_t value) { return IsDrawingColorValue(value) ? value & kDrawingColorValue : kBlack; }

void TakeShapeProperty(const ShapeProperty& property, W97ShapeProps* props) {
  switch (property.pid) {
    case PropTextFlow: props->txflTextFlow = static_cast<uint8_t>(property.value); break;
    case PropCropFromTop: props->cropFromTop = property.value; break;
    case PropCropFromBottom: props->cropFromBottom = property.value; break;
    case PropCropFromLeft: props->cropFromLeft = property.value; break;
    case PropCropFromRight: props->cropFromRight = property.value; break;
    case PropPib: props->pib = property.value; break;
    case PropPibName:
      if (property.fComplex) {
        props->fPibName = true;
        props->fcPibName = property.data.start();
      }
      break;
    case PropLineColor: props->lineColor = ColorOfLine(property.value); break;
    case PropLineWidth: props->lineWidth = property.value / kEmusPerTwip; break;
    case PropLineBooleans:
      if ((property.value & kLineBooleanLineGiven) != 0) props->fNoLine = (property.value & kLineBooleanLine) == 0;
      break;
    case PropWrapDistLeft: props->dxWrapDistLeft = property.value / kEmusPerTwip; break;
    case PropWrapDistTop: props->dyWrapDistTop = property.value / kEmusPerTwip; break;
    case PropWrapDistRight: props->dxWrapDistRight = property.value / kEmusPerTwip; break;
    case PropWrapDistBottom: props->dyWrapDistBottom = property.value / kEmusPerTwip; break;
    default: break;
  }
}

// Reads one property table of a shape into props.
void EscherParseShapeProperties(const DrawingRecord& table, W97ShapeProps* props) {
  ForEachShapeProperty(table, [props](const ShapeProperty& property) {
    TakeShapeProperty(property, props);
    return true;
  });
}

// A picture's entry in the picture store, as the position of its body in the table stream; 0 when
// the store has no such entry.
uint32_t PictureStoreEntry(uint32_t pib, const ShapeTableBuild& build) {
  if (pib == 0 || pib > build.cBse || build.rgfcBse == nullptr) return 0;
  return build.rgfcBse[pib - 1];
}

void FillShapeEntry(const W97ShapeProps& props, const ShapeTableBuild& build, W97ShapeEntry* entry) {
  entry->txflTextFlow = props.txflTextFlow;
  if (props.pib != 0 || props.fPibName) {
    entry->wRecType = RecOpt;
    entry->fcBse = PictureStoreEntry(props.pib, build);
    entry->fcPibName = props.pib == 0 ? props.fcPibName : 0;
    entry->cropFromTop = props.cropFromTop;
    entry->cropFromLeft = props.cropFromLeft;
    entry->cropFromRight = props.cropFromRight;
    entry->cropFromBottom = props.cropFromBottom;
    return;
  }
  entry->fLineShape = 1;
  entry->lineColor = props.lineColor;
  entry->lineWidth = props.fNoLine ? 0 : props.lineWidth;
  entry->dyWrapDistTop = props.dyWrapDistTop;
  entry->dxWrapDistLeft = props.dxWrapDistLeft;
  entry->dxWrapDistRight = props.dxWrapDistRight;
  entry->dyWrapDistBottom = props.dyWrapDistBottom;
}

// One shape container. Shapes past the drawing's count have no entry.
void ReadShape(StreamWindow body, ShapeTableBuild* build) {
  const uint32_t iShape = build->iShapeNext++;
  if (iShape >= build->cShapeDrawing) return;
  W97ShapeEntry* entry = &build->ctx->rgShape[build->iShapeFirst + iShape];
  W97ShapeProps props = kDefaultShapeProps;
  bool fTextbox = false;
  uint32_t idText = 0;
  DrawingRecord record;
  while (NextDrawingRecord(&body, &record)) {
    if (record.type == RecSp) {
      entry->spid = record.body.u32();
    } else if (IsPropertyTable(record.type)) {
      EscherParseShapeProperties(record, &props);
    } else if (record.type == RecClientTextbox) {
      fTextbox = true;
      idText = record.body.u32();
    }
  }
  FillShapeEntry(props, *build, entry);
  if (fTextbox) {
    entry->wRecType = RecClientTextbox;
    entry->fcBse = idText;
  }
}

// Makes room for a drawing's shapes after those of the drawings before it. A count that the
// drawing's bytes cannot hold is damaged, and the drawing gets no entries.
void AddDrawingShapes(int32_t csp, uint32_t cbDrawing, ShapeTableBuild* build, W97Proc* proc) {
  W97EscherCtx* ctx = build->ctx;
  const uint32_t cShapeNew = csp < 0 ? 0u - static_cast<uint32_t>(csp) : static_cast<uint32_t>(csp);
  const uint64_t cShapeAll = uint64_t{ctx->cShape} + cShapeNew;
  const uint64_t cbTable = cShapeAll * sizeof(W97ShapeEntry);
  if (cShapeNew == 0 || cShapeNew > cbDrawing / kMinShapeBytes || cbTable > UINT32_MAX) return;
  if (AllocateMemory(&ctx->pShapeAlloc, &ctx->rgShape, static_cast<uint32_t>(cbTable), proc) != 0) {
    build->result = VwOpenOutOfMemory;
    return;
  }
  memset(&ctx->rgShape[ctx->cShape], 0, size_t{cShapeNew} * sizeof(W97ShapeEntry));
  build->iShapeFirst = ctx->cShape;
  build->cShapeDrawing = cShapeNew;
  ctx->cShape = static_cast<uint32_t>(cShapeAll);
}

// The shapes of a drawing or of a group, in file order, groups within groups.
void ReadShapes(StreamWindow body, uint32_t depth, ShapeTableBuild* build, W97Proc* proc) {
  DrawingRecord record;
  while (build->result == 0 && NextDrawingRecord(&body, &record)) {
    if (record.type == RecSpgrContainer) {
      build->ctx->fcSpgrContainer = record.body.start();
      if (depth < kMaxGroupDepth) ReadShapes(record.body, depth + 1, build, proc);
    } else if (record.type == RecSpContainer) {
      ReadShape(record.body, build);
    } else if (record.type == RecDg && depth == 0 && !build->fDgSeen) {
      build->fDgSeen = true;
      AddDrawingShapes(record.body.s32(), body.remaining(), build, proc);
    }
  }
}

void ReadDrawing(const DrawingRecord& drawing, ShapeTableBuild* build, W97Proc* proc) {
  build->ctx->fcDgContainer = drawing.body.start();
  build->iShapeFirst = 0;
  build->cShapeDrawing = 0;
  build->iShapeNext = 0;
  build->fDgSeen = false;
  ReadShapes(drawing.body, 0, build, proc);
}

// The picture store: where each entry begins. Its entries cannot outnumber what its bytes hold.
void ReadPictureStore(const DrawingRecord& store, ShapeTableBuild* build) {
  W97EscherCtx* ctx = build->ctx;
  ctx->fcBStore = store.body.start();
  ctx->lcbBStore = store.body.remaining();
  if (build->rgfcBse != nullptr) return;  // a second store adds nothing
  const uint32_t cBseHeld = store.body.remaining() / kMinBseBytes;
  if (cBseHeld == 0) return;
  build->rgfcBse = static_cast<uint32_t*>(malloc(size_t{cBseHeld} * sizeof(uint32_t)));
  if (build->rgfcBse == nullptr) return;
  StreamWindow entries = store.body;
  DrawingRecord record;
  while (build->cBse < cBseHeld && NextDrawingRecord(&entries, &record)) {
    if (record.type == RecBse) build->rgfcBse[build->cBse++] = record.body.start();
  }
}

void ReadDrawingGroup(const DrawingRecord& group, ShapeTableBuild* build) {
  StreamWindow body = group.body;
  DrawingRecord record;
  while (NextDrawingRecord(&body, &record)) {
    if (record.type == RecBStoreContainer) ReadPictureStore(record, build);
  }
}

}  // namespace

int32_t EscherParserInit(W97EscherCtx* ctx, W97CharStream* tableStream, uint32_t fc, uint32_t lcb, W97Proc* proc) {
  ShapeTableBuild build{.ctx = ctx};
  StreamWindow content = StreamWindow::Over(tableStream, fc, lcb);
  DrawingRecord record;
  for (bool fFirst = true; build.result == 0; fFirst = false) {
    if (!fFirst) content.skip(kDrawingLabelBytes);
    if (!NextDrawingRecord(&content, &record)) break;
    if (record.type == RecDggContainer) ReadDrawingGroup(record, &build);
    if (record.type == RecDgContainer) ReadDrawing(record, &build, proc);
  }
  free(build.rgfcBse);
  // Text boxes and drawn objects look their shapes up one at a time, as many as the table holds.
  BuildSpidIndex(&ctx->spidIndex, ctx->rgShape, ctx->cShape);
  return build.result;
}

int32_t EscherParserDeinit(W97EscherCtx* ctx, W97Proc*) {
  FreeSpidIndex(&ctx->spidIndex);
  free(ctx->pShapeAlloc);
  free(ctx->pReserved);
  ctx->pShapeAlloc = nullptr;
  ctx->rgShape = nullptr;
  ctx->pReserved = nullptr;
  return 0;
}

const W97ShapeEntry* FindShapeEntry(uint32_t spid, W97Proc* proc) {
  const W97EscherCtx& ctx = proc->doc.escherCtx;
  if (spid == 0 || ctx.rgShape == nullptr) return nullptr;
  if (ctx.spidIndex.rgKey != nullptr && ctx.spidIndex.cKey == ctx.cShape) {
    const uint32_t i = FindSpid(ctx.spidIndex, spid);
    return i < ctx.cShape ? &ctx.rgShape[i] : nullptr;
  }
  // Without an index (memory was short) the table is searched from its first entry.
  for (uint32_t i = 0; i < ctx.cShape; ++i) {
    if (ctx.rgShape[i].spid == spid) return &ctx.rgShape[i];
  }
  return nullptr;
}
