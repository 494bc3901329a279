// What lumora-maker.js and lumora-maker-slides.js (the slide pipeline's two
// modules, built by emscripten) give the page and its workers, and what the
// page's bundle carries as text.

interface MakerModule {
  ccall(name: string, returns: 'string', types: string[], args: unknown[]): string;
  ccall(name: string, returns: 'number', types: string[], args: unknown[]): number;
  _malloc(size: number): number;
  _free(at: number): void;
  HEAPU8: Uint8Array<ArrayBuffer>;
}

/**
 * How a module is started: its WebAssembly given, where it cannot be
 * fetched, or made into an instance of a module compiled already.
 */
interface ModuleOptions {
  wasmBinary?: Uint8Array;
  instantiateWasm?: (imports: WebAssembly.Imports,
                     receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) => object;
}

declare function createMaker(options: ModuleOptions): Promise<MakerModule>;
declare function createMakerSlides(options: ModuleOptions): Promise<MakerModule>;

/** A worker's way to load the module's program. */
declare function importScripts(...urls: string[]): void;

declare module 'worker-program' {
  /** The workers' program (make-worker.js) as text. */
  const text: string;
  export default text;
}
