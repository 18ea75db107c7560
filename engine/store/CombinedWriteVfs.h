#pragma once

namespace tavrill {

// The name of an SQLite file layer (registered on first use, never the
// default) over the default one, in which the writes a commit makes to the
// WAL journal, frame header by frame header and page by page, reach the disk
// as one write just before the commit's sync. Nothing is durable before that
// sync anyway, so a kill loses nothing more, and every read, size query and
// truncation first writes out what is held. Other files pass straight through.
// It relies on every commit syncing (synchronous=FULL): SQLite lists a commit's
// frames in the shared WAL index only after that sync, so another connection
// never looks for frames still held here.
const char* CombinedWriteVfs();

}  // namespace tavrill
