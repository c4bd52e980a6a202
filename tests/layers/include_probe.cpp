// Includes the one header named by VORN_PROBE_HEADER: compiled against a layer's include
// roots, it builds when the layer may use that header and fails when the header belongs
// to a layer above it.
#include VORN_PROBE_HEADER
