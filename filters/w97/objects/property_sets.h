// The document properties: the summary, document-summary and user-defined property sets of the
// document's storage, delivered to the host as tagged properties at every section start.
#pragma once

struct W97Proc;

// Reads "\005SummaryInformation", then "\005DocumentSummaryInformation", from the document's
// storage and sends every property that the host knows, each in the code page of its section. A
// set that is missing or not a property set sends nothing; every stream opened is closed again.
void HandleOLEDocumentProperties(W97Proc* proc);
