// The unit of a precompiled-header host target: it compiles nothing of its
// own; its target only carries the precompiled header that others reuse.
