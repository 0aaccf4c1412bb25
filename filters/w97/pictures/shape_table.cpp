// The drawing layer's shape table.
#include "pictures/shape_table.h"

#include <cstdlib>

int32_t EscherParserDeinit(W97EscherCtx* ctx, W97Proc*) {
  free(ctx->pShapeAlloc);
  free(ctx->pReserved);
  ctx->pShapeAlloc = nullptr;
  ctx->rgShape = nullptr;
  ctx->pReserved = nullptr;
  return 0;
}
