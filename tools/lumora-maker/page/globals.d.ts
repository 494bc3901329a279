// What lumora-maker.js (the slide pipeline, built by emscripten) gives the
// page and its workers, and what the page's bundle carries as text.

interface MakerModule {
  ccall(name: string, returns: 'string', types: string[], args: unknown[]): string;
  ccall(name: string, returns: 'number', types: string[], args: unknown[]): number;
  _malloc(size: number): number;
  _free(at: number): void;
  HEAPU8: Uint8Array<ArrayBuffer>;
}

declare function createMaker(): Promise<MakerModule>;

/** A worker's way to load the module's program. */
declare function importScripts(...urls: string[]): void;

declare module 'worker-program' {
  /** The workers' program (make-worker.js) as text. */
  const text: string;
  export default text;
}
