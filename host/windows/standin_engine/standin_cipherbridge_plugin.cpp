// Stands in for cipherbridge_plugin, whose real library is built on the Qt
// engine layer: it gives the host the same export to bind at load time and
// says on the debug output that it was registered.
#include "cipherbridge_plugin_c_api.h"

extern "C" void CipherbridgePluginCApiRegisterWithRegistrar(EmbeddingPluginRegistrarRef registrar) {
    OutputDebugStringW(registrar != nullptr ? L"standin-plugin: CipherbridgePluginCApi registered\n"
                                            : L"standin-plugin: CipherbridgePluginCApi without registrar\n");
}
