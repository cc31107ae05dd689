import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Aplicativo } from "../../src/tela/Aplicativo";
import { aba, aplicacaoFalsa, documento, ponteFalsa } from "./apoio";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const rotulosDoMenu = (menu: HTMLElement) =>
  within(menu)
    .queryAllByRole("menuitem")
    .map((i) => i.textContent);

describe("recent-files menu", () => {
  const recentes = ["/notas/a.xml", "C:\\notas\\b.xml"];

  it("opens with Down, focuses the first item, wraps with Down and Up, and Escape gives focus back", async () => {
    const user = userEvent.setup();
    render(<Aplicativo app={aplicacaoFalsa({ recentes })} />);
    const seta = screen.getByRole("button", { name: "Arquivos recentes" });
    expect(seta.getAttribute("aria-haspopup")).toBe("menu");
    expect(seta.getAttribute("aria-expanded")).toBe("false");

    seta.focus();
    await user.keyboard("{ArrowDown}");
    const menu = screen.getByRole("menu");
    expect(seta.getAttribute("aria-expanded")).toBe("true");
    expect(rotulosDoMenu(menu)).toEqual(["a.xml", "b.xml", "Limpar lista"]);
    expect(screen.getByRole("menuitem", { name: "b.xml" }).title).toBe("C:\\notas\\b.xml");

    const passos: [string, string][] = [
      ["{ArrowDown}", "b.xml"],
      ["{ArrowDown}", "Limpar lista"],
      ["{ArrowDown}", "a.xml"],
      ["{ArrowUp}", "Limpar lista"],
    ];
    expect(document.activeElement!.textContent).toBe("a.xml");
    for (const [tecla, focado] of passos) {
      await user.keyboard(tecla);
      expect(document.activeElement!.textContent).toBe(focado);
    }

    await user.keyboard("{Escape}");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(seta);
  });

  it.each([
    { item: "Limpar lista", acao: "limparRecentes" as const, foco: "seta" },
    { item: "a.xml", acao: "abrirRecente" as const, foco: "item" },
  ])("choosing $item closes the menu and calls $acao", async ({ item, acao, foco }) => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ recentes });
    render(<Aplicativo app={app} />);
    const seta = screen.getByRole("button", { name: "Arquivos recentes" });

    await user.click(seta);
    await user.click(screen.getByRole("menuitem", { name: item }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(app[acao]).toHaveBeenCalledTimes(1);
    // Only the weak item hands the focus back to the arrow.
    expect(document.activeElement === seta).toBe(foco === "seta");
  });

  it("shows only the empty line when there is no recent file", async () => {
    const user = userEvent.setup();
    render(<Aplicativo app={aplicacaoFalsa()} />);

    await user.click(screen.getByRole("button", { name: "Arquivos recentes" }));
    const menu = screen.getByRole("menu");
    expect(menu.textContent).toBe("Nenhum arquivo recente");
    expect(rotulosDoMenu(menu)).toEqual([]);
  });

  it("closes on a press outside, the main button included", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ recentes });
    render(<Aplicativo app={app} />);

    await user.click(screen.getByRole("button", { name: "Arquivos recentes" }));
    await user.click(screen.getByRole("button", { name: "Abrir XML" }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(app.abrirArquivos).toHaveBeenCalled();
  });
});

describe("export menu", () => {
  it("offers the folder export", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa();
    render(<Aplicativo app={app} />);

    await user.click(screen.getByRole("button", { name: "Mais opções de exportação" }));
    expect(rotulosDoMenu(screen.getByRole("menu"))).toEqual(["Exportar uma pasta…"]);
    await user.click(screen.getByRole("menuitem", { name: "Exportar uma pasta…" }));
    expect(app.exportarPasta).toHaveBeenCalled();
  });
});

describe("toolbar", () => {
  it("with no tab: no tab strip, Export and Print disabled, no zoom", () => {
    render(<Aplicativo app={aplicacaoFalsa()} />);

    expect(screen.queryByRole("tablist")).toBeNull();
    expect(screen.getByRole("button", { name: "Exportar PDF" }).hasAttribute("disabled")).toBe(true);
    expect(screen.getByRole("button", { name: "Imprimir" }).hasAttribute("disabled")).toBe(true);
    expect(screen.queryByRole("group", { name: "Zoom" })).toBeNull();
    expect(document.querySelector(".vazio-titulo")!.textContent).toBe(
      "Abra ou arraste um ou mais arquivos XML de NF-e, NFC-e ou CT-e.",
    );
  });

  it.each([
    { exportando: false, rotulo: "Exportar PDF", desabilitado: false },
    { exportando: true, rotulo: "Gerando…", desabilitado: true },
  ])("the export button reads $rotulo while exportando is $exportando", ({ exportando, rotulo, desabilitado }) => {
    render(<Aplicativo app={aplicacaoFalsa({ abas: [aba("a", "a.xml")], ativa: "a", exportando })} />);
    const botao = screen.getByRole("button", { name: rotulo });
    expect(botao.textContent).toBe(rotulo);
    expect(botao.hasAttribute("disabled")).toBe(desabilitado);
    expect(screen.getByRole("button", { name: "Imprimir" }).hasAttribute("disabled")).toBe(false);
  });

  it.each([
    { emDesktop: true, presentes: true },
    { emDesktop: false, presentes: false },
  ])("folder export and Settings exist only in desktop mode (emDesktop $emDesktop)", ({ emDesktop, presentes }) => {
    render(<Aplicativo app={aplicacaoFalsa({}, ponteFalsa(emDesktop))} />);
    expect(screen.queryByRole("button", { name: "Mais opções de exportação" }) !== null).toBe(presentes);
    expect(screen.queryByRole("button", { name: "Configurações" }) !== null).toBe(presentes);
    expect(screen.queryByRole("button", { name: "Imprimir" })).not.toBeNull();
    expect(screen.getByRole("button", { name: "Sobre" }).title).toBe("Sobre o Dorvane — versão, data, site (F1)");
  });

  it("in a browser, Exportar PDF goes through the print dialog and says so", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ abas: [aba("a", "a.xml")], ativa: "a" }, ponteFalsa(false));
    render(<Aplicativo app={app} />);
    const exportar = screen.getByRole("button", { name: "Exportar PDF" });
    expect(exportar.title).toBe(
      "Abre o diálogo de impressão do navegador: escolha “Salvar como PDF” como destino (Ctrl+S)",
    );
    expect(screen.getByRole("button", { name: "Imprimir" }).title).toBe(
      "Abre o diálogo de impressão do navegador. (Ctrl+P)",
    );
    await user.click(exportar);
    expect(app.exportarAtiva).toHaveBeenCalledTimes(1);
  });

  it.each([true, false])("lists recent files in the empty state (emDesktop %s)", async (emDesktop) => {
    const user = userEvent.setup();
    // In a browser the list holds names only.
    const recente = emDesktop ? "/notas/a.xml" : "a.xml";
    const app = aplicacaoFalsa({ recentes: [recente] }, ponteFalsa(emDesktop));
    render(<Aplicativo app={app} />);
    await user.click(screen.getByRole("button", { name: "a.xml" }));
    expect(app.abrirRecente).toHaveBeenCalledWith(recente);
  });
});

describe("tab strip", () => {
  let abas: ReturnType<typeof aba>[];
  beforeEach(() => {
    abas = [aba("a", "nota-a.xml", documento("001234", "1".repeat(44))), aba("b", "sem-numero.xml")];
  });

  it("labels tabs by the core's title and keeps only the active tab in the tab order", () => {
    const app = aplicacaoFalsa({ abas, ativa: "a" });
    render(<Aplicativo app={app} />);

    const guias = screen.getAllByRole("tab");
    expect(guias.map((g) => g.querySelector(".aba-rotulo")!.textContent)).toEqual(["NFE 001234", "sem-numero"]);
    expect(app.nucleo.tituloDocumento).toHaveBeenCalledWith(abas[0].doc, "nota-a.xml");
    expect(guias.map((g) => g.title)).toEqual(["nota-a.xml", "sem-numero.xml"]);
    expect(guias.map((g) => g.tabIndex)).toEqual([0, -1]);
    expect(guias.map((g) => g.className)).toEqual(["aba aba-ativa", "aba"]);
    expect(document.querySelector(".toolbar-arquivo")!.textContent).toBe("nota-a.xml");
    expect(screen.getByRole("button", { name: "Abrir outro XML" }).title).toBe("Abrir outro XML");
  });

  it.each([
    { como: "click", fazer: async (u: ReturnType<typeof userEvent.setup>, g: HTMLElement) => u.click(g) },
    {
      como: "Enter",
      fazer: async (u: ReturnType<typeof userEvent.setup>, g: HTMLElement) => {
        g.focus();
        await u.keyboard("{Enter}");
      },
    },
    {
      como: "Space",
      fazer: async (u: ReturnType<typeof userEvent.setup>, g: HTMLElement) => {
        g.focus();
        await u.keyboard(" ");
      },
    },
  ])("$como activates a tab", async ({ fazer }) => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ abas, ativa: "a" });
    render(<Aplicativo app={app} />);

    await fazer(user, screen.getAllByRole("tab")[1]);
    expect(app.setAtiva).toHaveBeenCalledWith("b");
    expect(screen.getAllByRole("tab")[1].getAttribute("aria-selected")).toBe("true");
  });

  it.each([
    {
      como: "middle click",
      fazer: (u: ReturnType<typeof userEvent.setup>) =>
        u.pointer({ keys: "[MouseMiddle]", target: screen.getAllByRole("tab")[1] }),
    },
    {
      como: "its ×",
      fazer: (u: ReturnType<typeof userEvent.setup>) =>
        u.click(screen.getByRole("button", { name: "Fechar sem-numero.xml" })),
    },
  ])("$como closes a tab without activating it", async ({ fazer }) => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ abas, ativa: "a" });
    render(<Aplicativo app={app} />);

    await fazer(user);
    expect(app.fecharAba).toHaveBeenCalledWith("b");
    expect(app.setAtiva).not.toHaveBeenCalled();
    expect(screen.getAllByRole("tab")).toHaveLength(1);
  });

  it("shows the active document's fragment and draws each document once", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ abas, ativa: "a" });
    render(<Aplicativo app={app} />);
    const area = () => document.querySelector(".conteudo")!;

    expect(area().innerHTML).toBe('<div class="folha-a4">documento 001234</div>');
    await user.click(screen.getAllByRole("tab")[1]);
    await user.click(screen.getAllByRole("tab")[0]);
    expect(area().textContent).toBe("documento 001234");
    expect(app.nucleo.renderizarDocumento).toHaveBeenCalledTimes(2);
  });
});
