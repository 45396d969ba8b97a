// Stands in for cipherbridge_plugin, whose real library is built on the Qt
// engine layer: it gives the host the same export to bind at load time and
// says on the debug output that it was registered.
#include "cipherbridge_plugin_c_api.h"

extern "C" void CipherbridgePluginCApiRegisterWithRegistrar(EmbeddingPluginRegistrarRef registrar) {
    OutputDebugStringA(registrar != nullptr ? "standin-plugin: CipherbridgePluginCApi registered\n"
                                            : "standin-plugin: CipherbridgePluginCApi without registrar\n");
}
