import { readFile } from "node:fs/promises";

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

// The library ships ES modules as ".js" files in a package that does not say "type": "module".
// Node 20 and later see the import and export statements and load such a file as a module; Node
// 18 (Debian 12's) loads it as CommonJS, which has no named exports. A package's ".js" file with
// such a statement at the start of a line is loaded as a module here, on every Node alike.
const moduleSyntax = /^[ \t]*(import[ \t]*[\w{*"']|export[ \t]+(default|var|let|const|function|class|async)\b|export[ \t]*[{*])/m;

export async function load(url, context, nextLoad) {
    const loaded = await nextLoad(url, context);
    if (loaded.format !== "commonjs" || !url.startsWith("file:") || !url.includes("/node_modules/") ||
        !url.endsWith(".js"))
        return loaded;
    const source = loaded.source ?? (await readFile(new URL(url)));
    if (!moduleSyntax.test(source.toString()))
        return loaded;
    return { format: "module", source, shortCircuit: true };
}
