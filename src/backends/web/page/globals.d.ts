// What lumora.js (the program, built by emscripten) gives the page, and the
// hooks the program calls back on its module.

interface LumoraFiles {
  mkdir(path: string): void;
  writeFile(path: string, bytes: Uint8Array): void;
}

interface LumoraModule {
  canvas: HTMLCanvasElement;
  arguments: string[];
  instantiateWasm(imports: WebAssembly.Imports, done: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void): object;
  preRun: ((module: LumoraModule & { FS: LumoraFiles }) => void)[];
  stdout(byte: number | null): void;
  stderr(byte: number | null): void;
  onExit(): void;
  onAbort(what: unknown): void;
  print(text: string): void;
  printErr(text: string): void;
  /** The program changed video mode: graphics, or the text screen. */
  lumoraVideoMode(graphics: boolean): void;
  /** The program judged a turn. */
  lumoraJudgedTurn(turn: import('./review.js').JudgedTurn): void;
  /** What the screen now says, for a screen reader. */
  lumoraAnnounce(text: string): void;
  /** The board's choices while a pick waits for one; none once it does not. */
  lumoraChoices(choices: import('./pad.js').BoardChoice[]): void;
  /** Set to end the program at its next wait. */
  lumoraStop?: boolean;
  /** Ends the program's present wait, while it waits. */
  lumoraWake?: (() => void) | null;
}

declare function createLumora(module: LumoraModule): Promise<LumoraModule>;

interface Window {
  /** A one-file page's own quiz and program, in base64. */
  lumoraEmbedded?: { name: string, wasm: string, quiz: string, info?: string };
}
