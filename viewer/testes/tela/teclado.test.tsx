// The window's keys, the zoom control, the find bar and the document's own
// right-click menu, on the screen with a hand-driven application.
import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Aplicativo } from "../../src/tela/Aplicativo";
import { aba, aplicacaoFalsa, documento, ponteFalsa } from "./apoio";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const area = () => document.querySelector(".conteudo") as HTMLElement;
const zoom = () => area().style.getPropertyValue("--doc-zoom");
const escolha = () => screen.getByRole("combobox", { name: "Zoom" }) as HTMLSelectElement;
const textoEscolhido = () => escolha().selectedOptions[0].textContent;

function tresAbas() {
  return aplicacaoFalsa({
    abas: [aba("a", "a.xml", documento("1")), aba("b", "b.xml", documento("2")), aba("c", "c.xml", documento("3"))],
    ativa: "a",
  });
}

describe("tab keys", () => {
  it.each([
    { teclas: "{Control>}{Tab}{/Control}", destino: "b" },
    { teclas: "{Control>}{Shift>}{Tab}{/Shift}{/Control}", destino: "c" },
    { teclas: "{Control>}{PageDown}{/Control}", destino: "b" },
    { teclas: "{Control>}{PageUp}{/Control}", destino: "c" },
    { teclas: "{Alt>}3{/Alt}", destino: "c" },
  ])("$teclas goes to tab $destino, round the strip", async ({ teclas, destino }) => {
    const user = userEvent.setup();
    const app = tresAbas();
    render(<Aplicativo app={app} />);
    await user.keyboard(teclas);
    expect(app.obter().ativa).toBe(destino);
  });

  it("Alt+digit past the last tab does nothing", async () => {
    const user = userEvent.setup();
    const app = tresAbas();
    render(<Aplicativo app={app} />);
    await user.keyboard("{Alt>}5{/Alt}");
    expect(app.setAtiva).not.toHaveBeenCalled();
  });

  it("the arrows, Home and End move the choice and the focus along the strip", async () => {
    const user = userEvent.setup();
    const app = tresAbas();
    render(<Aplicativo app={app} />);
    screen.getAllByRole("tab")[0].focus();
    const passos: [string, string][] = [
      ["{ArrowRight}", "b"],
      ["{End}", "c"],
      ["{ArrowRight}", "a"],
      ["{ArrowLeft}", "c"],
      ["{Home}", "a"],
    ];
    for (const [tecla, destino] of passos) {
      await user.keyboard(tecla);
      expect(app.obter().ativa).toBe(destino);
      expect(document.activeElement!.getAttribute("data-aba")).toBe(destino);
      expect(screen.getAllByRole("tab").map((g) => g.tabIndex)).toEqual(
        ["a", "b", "c"].map((id) => (id === destino ? 0 : -1)),
      );
    }
    // The active tab names the document area it controls.
    expect(area().getAttribute("role")).toBe("tabpanel");
    expect(area().getAttribute("aria-labelledby")).toBe(document.activeElement!.id);
  });
});

describe("command keys", () => {
  it.each([
    { teclas: "{Control>}o{/Control}", acao: "abrirArquivos" as const },
    { teclas: "{Control>}p{/Control}", acao: "imprimirAtiva" as const },
    { teclas: "{Control>}s{/Control}", acao: "exportarAtiva" as const },
    { teclas: "{Control>}{Shift>}E{/Shift}{/Control}", acao: "exportarAtiva" as const },
    { teclas: "{Control>}{Shift>}O{/Shift}{/Control}", acao: "exportarPasta" as const },
  ])("$teclas calls $acao", async ({ teclas, acao }) => {
    const user = userEvent.setup();
    const app = tresAbas();
    render(<Aplicativo app={app} />);
    await user.keyboard(teclas);
    expect(app[acao]).toHaveBeenCalledTimes(1);
  });

  it("Ctrl+O is off at the tab limit, like the tab strip's +", async () => {
    const user = userEvent.setup();
    const ids = ["a", "b", "c", "d", "e"];
    const app = aplicacaoFalsa({ abas: ids.map((id, i) => aba(id, `${id}.xml`, documento(String(i)))), ativa: "a" });
    render(<Aplicativo app={app} />);
    await user.keyboard("{Control>}o{/Control}");
    expect(app.abrirArquivos).not.toHaveBeenCalled();
  });

  it("F1 opens Sobre, Ctrl+Q closes the window, and an open dialog keeps the keys", async () => {
    const user = userEvent.setup();
    const app = tresAbas();
    render(<Aplicativo app={app} />);
    await user.keyboard("{F1}");
    expect(app.obter().dialogo).toBe("sobre");
    await user.keyboard("{Control>}q{/Control}{Control>}o{/Control}");
    expect(app.ponte.fecharJanela).not.toHaveBeenCalled();
    expect(app.abrirArquivos).not.toHaveBeenCalled();
    act(() => app.fecharDialogo());
    await user.keyboard("{Control>}q{/Control}");
    expect(app.ponte.fecharJanela).toHaveBeenCalledTimes(1);
  });

  it("the tooltips name the keys", () => {
    render(<Aplicativo app={tresAbas()} />);
    expect(screen.getByRole("button", { name: "Abrir XML" }).title).toBe("Abrir XML (Ctrl+O)");
    expect(screen.getByRole("button", { name: "Imprimir" }).title).toMatch(/ \(Ctrl\+P\)$/);
    expect(screen.getByRole("button", { name: "Exportar PDF" }).title).toMatch(/ \(Ctrl\+S\)$/);
    expect(screen.getByRole("button", { name: "Sobre" }).title).toMatch(/ \(F1\)$/);
    expect(screen.getByRole("button", { name: "Aumentar zoom" }).title).toBe("Aumentar zoom (Ctrl++)");
  });

  it("without the host, Ctrl+S is the browser's PDF and folder export and quit do nothing", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ abas: [aba("a", "a.xml")], ativa: "a" }, ponteFalsa(false));
    render(<Aplicativo app={app} />);
    await user.keyboard("{Control>}{Shift>}o{/Shift}{/Control}{Control>}q{/Control}");
    expect(app.exportarPasta).not.toHaveBeenCalled();
    expect(app.ponte.fecharJanela).not.toHaveBeenCalled();
    await user.keyboard("{Control>}s{/Control}");
    expect(app.exportarAtiva).toHaveBeenCalledTimes(1);
  });
});

describe("zoom", () => {
  beforeEach(() => {
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(600);
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(900);
    vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(1100);
  });

  it("starts at real size shrunk to the area, and follows the content", async () => {
    const app = aplicacaoFalsa({ abas: [aba("a", "a.xml", documento("1"))], ativa: "a" });
    render(<Aplicativo app={app} />);
    expect(area().className).toBe("conteudo doc-zoom");
    expect(zoom()).toBe(((600 - 16) / 733).toFixed(3));
    expect(textoEscolhido()).toBe("80 %");
    // A receipt is measured against its own width.
    await act(async () => app.definir({ abas: [aba("c", "c.xml", documento("2", "", "nfce"))], ativa: "c" }));
    expect(zoom()).toBe("1.000");
    expect(textoEscolhido()).toBe("100 %");
  });

  it("offers the percentages, fit to width that enlarges, and fit to page", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ abas: [aba("c", "c.xml", documento("2", "", "nfce"))], ativa: "c" });
    render(<Aplicativo app={app} />);
    const opcoes = [...escolha().options].map((o) => o.textContent);
    expect(opcoes).toEqual([
      "100 %",
      "Ajustar à largura",
      "Página inteira",
      "50 %",
      "75 %",
      "100 %",
      "125 %",
      "150 %",
      "200 %",
      "300 %",
      "400 %",
    ]);

    await user.selectOptions(escolha(), "largura");
    expect(zoom()).toBe(((600 - 16) / 302).toFixed(3));
    expect(textoEscolhido()).toBe("Ajustar à largura (193 %)");
    await user.selectOptions(escolha(), "pagina");
    expect(zoom()).toBe(((900 - 16) / 1100).toFixed(3));
    await user.selectOptions(escolha(), "3");
    expect(zoom()).toBe("3.000");
    expect(textoEscolhido()).toBe("300 %");
  });

  it("steps with the buttons, Ctrl+plus/minus and Ctrl+wheel; Ctrl+0 is real size", async () => {
    const user = userEvent.setup();
    render(<Aplicativo app={aplicacaoFalsa({ abas: [aba("a", "a.xml", documento("1"))], ativa: "a" })} />);
    expect(zoom()).toBe("0.797");

    await user.click(screen.getByRole("button", { name: "Aumentar zoom" }));
    expect(zoom()).toBe("0.900");
    await user.keyboard("{Control>}={/Control}");
    expect(zoom()).toBe("1.000");
    await user.keyboard("{Control>}-{/Control}{Control>}-{/Control}");
    expect(zoom()).toBe("0.800");
    fireEvent.wheel(area(), { deltaY: -120, ctrlKey: true });
    expect(zoom()).toBe("0.900");
    // Without Ctrl the wheel scrolls, as always.
    fireEvent.wheel(area(), { deltaY: -120 });
    expect(zoom()).toBe("0.900");
    await user.keyboard("{Control>}0{/Control}");
    expect(zoom()).toBe("1.000");

    await user.selectOptions(escolha(), "0.5");
    expect(screen.getByRole("button", { name: "Diminuir zoom" }).hasAttribute("disabled")).toBe(true);
    await user.selectOptions(escolha(), "4");
    expect(screen.getByRole("button", { name: "Aumentar zoom" }).hasAttribute("disabled")).toBe(true);
  });
});

describe("find bar", () => {
  const textoDe = (numero: string) => documento(numero);

  it("Ctrl+F opens it; it marks without accents, counts, steps and closes with Escape", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({
      abas: [aba("a", "a.xml", textoDe("São Paulo, SAO JOSÉ e sao")), aba("b", "b.xml", textoDe("Sao Luís"))],
      ativa: "a",
    });
    render(<Aplicativo app={app} />);
    expect(document.querySelector(".busca")).toBeNull();

    await user.keyboard("{Control>}f{/Control}");
    const campo = screen.getByRole("searchbox", { name: "Localizar no documento" });
    expect(document.activeElement).toBe(campo);
    await user.keyboard("sao");
    const marcas = () => [...area().querySelectorAll("mark.achado")].map((m) => m.textContent);
    const atual = () => area().querySelector("mark.achado-atual")?.textContent;
    const contagem = () => document.querySelector(".busca-contagem")!.textContent;
    expect(marcas()).toEqual(["São", "SAO", "sao"]);
    expect(contagem()).toBe("1 de 3");
    expect(atual()).toBe("São");

    await user.keyboard("{Enter}");
    expect(contagem()).toBe("2 de 3");
    expect(atual()).toBe("SAO");
    await user.keyboard("{Shift>}{Enter}{/Shift}{Shift>}{Enter}{/Shift}");
    expect(contagem()).toBe("3 de 3");
    await user.keyboard("{F3}");
    expect(contagem()).toBe("1 de 3");

    // Another tab is searched anew.
    await user.keyboard("{Control>}{Tab}{/Control}");
    expect(marcas()).toEqual(["Sao"]);
    expect(contagem()).toBe("1 de 1");

    await user.clear(campo);
    await user.keyboard("recife");
    expect(contagem()).toBe("Nenhum resultado");
    expect(marcas()).toEqual([]);

    await user.keyboard("{Control>}{Shift>}{Tab}{/Shift}{/Control}");
    await user.click(campo);
    await user.keyboard("{Escape}");
    expect(document.querySelector(".busca")).toBeNull();
    // The text is whole again, without marks.
    expect(area().innerHTML).toBe('<div class="folha-a4">documento São Paulo, SAO JOSÉ e sao</div>');
    expect(document.activeElement).toBe(area());
  });
});

describe("the document's right-click menu", () => {
  const chave = "3".repeat(44);

  it("offers Copiar for the selection and the access key without spaces", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({
      abas: [aba("a", "a.xml", documento("1", chave.replace(/(.{4})/g, "$1 ")))],
      ativa: "a",
    });
    render(<Aplicativo app={app} />);

    fireEvent.mouseDown(area(), { button: 2, clientX: 40, clientY: 50 });
    fireEvent.contextMenu(area(), { clientX: 40, clientY: 50 });
    const menu = screen.getByRole("menu");
    const itens = screen.getAllByRole("menuitem");
    expect(itens.map((i) => i.textContent)).toEqual(["Copiar", "Copiar chave de acesso"]);
    // Nothing selected: only the key can be copied, and it has the focus.
    expect(itens[0].hasAttribute("disabled")).toBe(true);
    expect(document.activeElement).toBe(itens[1]);
    expect([menu.style.left, menu.style.top]).toEqual(["40px", "50px"]);

    await user.click(itens[1]);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(await navigator.clipboard.readText()).toBe(chave);
    expect(app.mostrarToast).toHaveBeenCalledWith("Chave de acesso copiada.");
  });

  it("copies the selected text, and Escape closes it", async () => {
    const user = userEvent.setup();
    render(<Aplicativo app={aplicacaoFalsa({ abas: [aba("a", "a.xml", documento("12345"))], ativa: "a" })} />);
    const texto = area().querySelector(".folha-a4")!.firstChild!;
    window.getSelection()!.setBaseAndExtent(texto, 10, texto, 15);

    const botaoDireito = () => {
      fireEvent.mouseDown(area(), { button: 2, clientX: 10, clientY: 10 });
      fireEvent.contextMenu(area(), { clientX: 10, clientY: 10 });
    };
    botaoDireito();
    await user.click(screen.getByRole("menuitem", { name: "Copiar" }));
    expect(await navigator.clipboard.readText()).toBe("12345");

    botaoDireito();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("menu")).toBeNull();
    // The keys go back to the document.
    expect(document.activeElement).toBe(area());
  });

  it("from the keyboard it opens at the end of the selection, else inside the sheet's corner in view", () => {
    render(<Aplicativo app={aplicacaoFalsa({ abas: [aba("a", "a.xml", documento("12345"))], ativa: "a" })} />);
    const retangulo = (left: number, top: number, right: number, bottom: number) =>
      ({ left, top, right, bottom, x: left, y: top, width: right - left, height: bottom - top }) as DOMRect;
    vi.spyOn(area(), "getBoundingClientRect").mockReturnValue(retangulo(0, 100, 1000, 800));
    // The sheet is scrolled up past the area's top and stands 300 px in.
    const folha = area().firstElementChild as HTMLElement;
    vi.spyOn(folha, "getBoundingClientRect").mockReturnValue(retangulo(300, -400, 700, 1200));
    const posicao = () => {
      const menu = screen.getByRole("menu");
      return [menu.style.left, menu.style.top];
    };

    // A click with the left button before it does not make it the mouse's.
    fireEvent.mouseDown(area(), { button: 0 });
    fireEvent.contextMenu(area(), { clientX: 0, clientY: 900 });
    expect(posicao()).toEqual(["316px", "116px"]);
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });

    const texto = folha.firstChild!;
    window.getSelection()!.setBaseAndExtent(texto, 0, texto, 5);
    // The test's DOM does not lay text out.
    Range.prototype.getClientRects = () => [retangulo(320, 200, 420, 214)] as unknown as DOMRectList;
    try {
      fireEvent.contextMenu(area(), { clientX: 0, clientY: 900 });
      expect(posicao()).toEqual(["420px", "214px"]);
    } finally {
      delete (Range.prototype as Partial<Range>).getClientRects;
    }
  });
});
