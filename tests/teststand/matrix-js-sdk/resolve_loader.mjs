// The library's build names its own modules without the ".js" a bundler adds; Node's resolver
// wants it, so a specifier that is not found is tried again as a file and as a folder's index.
export async function resolve(specifier, context, nextResolve) {
    try {
        return await nextResolve(specifier, context);
    } catch (error) {
        const relative = specifier.startsWith("./") || specifier.startsWith("../");
        if (error.code !== "ERR_MODULE_NOT_FOUND" && error.code !== "ERR_UNSUPPORTED_DIR_IMPORT")
            throw error;
        if (!relative)
            throw error;
        for (const suffix of [".js", "/index.js"]) {
            try {
                return await nextResolve(specifier + suffix, context);
            } catch {
                // the next form
            }
        }
        throw error;
    }
}
