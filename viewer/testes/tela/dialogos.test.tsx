import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Aplicativo } from "../../src/tela/Aplicativo";
import { LimiteDeErro } from "../../src/tela/LimiteDeErro";
import { aba, aplicacaoFalsa } from "./apoio";
import { DATA_DE_COMPILACAO, VERSAO } from "../../src/estado/versao";

const ENDPOINT = "https://0123456789abcdef0123456789abcdef@ingest.exemplo.io/1";
const XML = '<?xml version="1.0"?><NFe><infNFe/></NFe>';

describe("common dialog frame", () => {
  it.each([
    { botao: "Sobre", dialogo: "Sobre o Dorvane" },
    { botao: "Configurações", dialogo: "Configurações" },
  ])("opening from $botao focuses the close button, Escape closes and gives focus back", async ({ botao, dialogo }) => {
    const user = userEvent.setup();
    render(<Aplicativo app={aplicacaoFalsa()} />);

    await user.click(screen.getByRole("button", { name: botao }));
    const caixa = screen.getByRole("dialog", { name: dialogo });
    expect(caixa.getAttribute("aria-modal")).toBe("true");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Fechar" }));

    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: botao }));
  });

  it("keeps Tab and Shift+Tab inside the box", async () => {
    const user = userEvent.setup();
    render(<Aplicativo app={aplicacaoFalsa({ dialogo: "sobre" })} />);
    const fechar = screen.getByRole("button", { name: "Fechar" });
    const privacidade = screen.getByRole("button", { name: "Política de Privacidade" });
    expect(document.activeElement).toBe(fechar);

    await user.tab({ shift: true });
    expect(document.activeElement).toBe(privacidade);
    await user.tab();
    expect(document.activeElement).toBe(fechar);
    await user.tab();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "tavorin.com.br" }));
  });

  it("closes on a click on the backdrop but not on the box", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ dialogo: "sobre" });
    render(<Aplicativo app={app} />);

    await user.click(screen.getByRole("heading", { name: "Dorvane" }));
    expect(app.fecharDialogo).not.toHaveBeenCalled();
    await user.click(document.querySelector(".sobre-backdrop")!);
    expect(app.fecharDialogo).toHaveBeenCalledTimes(1);
  });

  it("Escape closes only the dialog on top", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ dialogo: "sobre", resultado: { gerados: 2, falhas: [] } });
    render(<Aplicativo app={app} />);

    await user.keyboard("{Escape}");
    expect(app.fecharResultado).toHaveBeenCalledTimes(1);
    expect(app.fecharDialogo).not.toHaveBeenCalled();
    expect(screen.queryByRole("dialog", { name: "Sobre o Dorvane" })).not.toBeNull();
  });
});

describe("about dialog", () => {
  it("shows version and date and opens the maker's pages", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ dialogo: "sobre" });
    render(<Aplicativo app={app} />);

    expect(document.querySelector(".sobre-versao")!.textContent).toBe(
      `v${VERSAO} · compilado em ${DATA_DE_COMPILACAO}`,
    );
    const caixa = screen.getByRole("dialog", { name: "Sobre o Dorvane" });
    expect(within(caixa).getByRole("img", { name: "Tavorin" }).getAttribute("width")).toBe("56");
    await user.click(screen.getByRole("button", { name: "tavorin.com.br" }));
    await user.click(screen.getByRole("button", { name: "Política de Privacidade" }));
    expect(app.ponte.abrirLink).toHaveBeenNthCalledWith(1, "https://tavorin.com.br");
    expect(app.ponte.abrirLink).toHaveBeenNthCalledWith(2, "https://tavorin.com.br/privacidade");
  });
});

describe("failure dialog", () => {
  it.each([
    { falhas: [{ nome: "a.xml", motivo: "XML malformado" }], titulo: "Não foi possível abrir o arquivo" },
    {
      falhas: [
        { nome: "a.xml", motivo: "XML malformado" },
        { nome: "b.xml", motivo: "Arquivo não encontrado" },
      ],
      titulo: "2 arquivos não puderam ser abertos",
    },
  ])("is titled $titulo and lists every entry", async ({ falhas, titulo }) => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ dialogo: "falha", falhas });
    render(<Aplicativo app={app} />);

    const caixa = screen.getByRole("alertdialog", { name: titulo });
    const itens = caixa.querySelectorAll(".falha-item");
    expect(Array.from(itens, (i) => i.textContent)).toEqual(falhas.map((f) => f.nome + f.motivo));
    await user.click(screen.getByRole("button", { name: "OK" }));
    expect(app.fecharDialogo).toHaveBeenCalled();
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });
});

describe("notice and error banner", () => {
  it("shows the notice with its error look and replaces it on every call", () => {
    const app = aplicacaoFalsa();
    render(<Aplicativo app={app} />);

    act(() => app.mostrarToast("PDF salvo."));
    expect(screen.getByRole("status").className).toBe("aviso");
    expect(screen.getByRole("status").textContent).toBe("PDF salvo.");
    act(() => app.mostrarToast("Falha ao exportar PDF: disco cheio", true));
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.getByRole("alert").className).toBe("aviso aviso-erro");
    expect(screen.getByRole("alert").textContent).toBe("Falha ao exportar PDF: disco cheio");
  });

  it("tells how to report a pending error and clears it with ×", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ erroPendente: new Error("quebrou") });
    render(<Aplicativo app={app} />);

    const faixa = document.querySelector(".faixas-flutuantes .relatorio-faixa")!;
    expect(faixa.textContent).toBe("Ocorreu um erro. Se persistir, use “Reportar problema” em Sobre.×");
    expect(faixa.querySelector("b")!.textContent).toBe("Sobre");
    expect(faixa.querySelectorAll("button")).toHaveLength(1);
    await user.click(screen.getByRole("button", { name: "Fechar" }));
    expect(app.limparErro).toHaveBeenCalled();
    expect(document.querySelector(".relatorio-faixa")).toBeNull();
  });

  const textoDaFaixa = () => document.querySelector(".relatorio-faixa")!.querySelector(".relatorio-texto")!.textContent;
  const botoesDaFaixa = () =>
    Array.from(document.querySelector(".relatorio-faixa")!.querySelectorAll("button"), (b) => b.textContent);

  it("with reporting available offers to send, shows what goes, and sends on the press only", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ erroPendente: new Error(`falhou em ${XML}`), relatorios: ENDPOINT });
    render(<Aplicativo app={app} />);

    expect(textoDaFaixa()).toBe("Ocorreu um erro. Deseja enviar um relatório para o desenvolvedor?");
    expect(botoesDaFaixa()).toEqual(["Ver o que será enviado", "Enviar relatório", "Agora não"]);
    await user.click(screen.getByRole("button", { name: "Ver o que será enviado" }));
    const diag = document.querySelector(".relatorio-faixa .relatorio-diag")!.textContent!;
    expect(diag.split("\n")[0]).toBe(`App:    Dorvane v${VERSAO}`);
    expect(diag.split("\n")[3]).toBe("Erro:   Error: [conteúdo removido]");
    expect(diag).not.toContain("<NFe");
    expect(botoesDaFaixa()).toEqual(["Ocultar", "Enviar relatório", "Agora não"]);
    await user.click(screen.getByRole("button", { name: "Ocultar" }));
    expect(document.querySelector(".relatorio-diag")).toBeNull();
    expect(app.enviarExcecao).not.toHaveBeenCalled();

    await user.click(screen.getByRole("button", { name: "Enviar relatório" }));
    expect(app.enviarExcecao).toHaveBeenCalledExactlyOnceWith(app.obter().erroPendente);
    expect(screen.getByRole("status").textContent).toBe(
      "Relatório enviado. Obrigado — isso ajuda a corrigir o problema.×",
    );
    await user.click(screen.getByRole("button", { name: "Fechar" }));
    expect(app.limparErro).toHaveBeenCalled();
  });

  it("a send that could not be made turns to the unavailable state", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ erroPendente: new Error("quebrou"), relatorios: ENDPOINT });
    vi.mocked(app.enviarExcecao).mockResolvedValue(false);
    render(<Aplicativo app={app} />);
    await user.click(screen.getByRole("button", { name: "Enviar relatório" }));
    expect(textoDaFaixa()).toBe("Ocorreu um erro. Se persistir, use “Reportar problema” em Sobre.");
  });

  it("the offer appears when the start context brings the endpoint after the error", () => {
    const app = aplicacaoFalsa({ erroPendente: new Error("quebrou") });
    render(<Aplicativo app={app} />);
    expect(botoesDaFaixa()).toEqual(["×"]);
    act(() => app.definir({ relatorios: ENDPOINT }));
    expect(botoesDaFaixa()).toEqual(["Ver o que será enviado", "Enviar relatório", "Agora não"]);
  });

  it("Agora não closes without sending", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ erroPendente: new Error("quebrou"), relatorios: ENDPOINT });
    render(<Aplicativo app={app} />);
    await user.click(screen.getByRole("button", { name: "Agora não" }));
    expect(document.querySelector(".relatorio-faixa")).toBeNull();
    expect(app.enviarExcecao).not.toHaveBeenCalled();
  });
});

describe("error boundary", () => {
  it("replaces the whole screen when drawing fails and logs the error", () => {
    const console_ = vi.spyOn(console, "error").mockImplementation(() => {});
    const app = aplicacaoFalsa({ abas: [aba("a", "a.xml")], ativa: "a" });
    vi.mocked(app.nucleo.renderizarDocumento).mockImplementation(() => {
      throw new Error("forma desconhecida");
    });
    render(
      <LimiteDeErro app={app}>
        <Aplicativo app={app} />
      </LimiteDeErro>,
    );

    expect(document.querySelector(".toolbar")).toBeNull();
    const caixa = document.querySelector(".erro-boundary")!;
    expect(screen.getByRole("heading").textContent).toBe("Algo deu errado ao exibir o documento.");
    expect(caixa.querySelector("p")!.textContent).toBe(
      "Pode ser um XML fora do padrão esperado. Recarregue a página e tente outro arquivo.",
    );
    expect(Array.from(caixa.querySelectorAll("button"), (b) => b.textContent)).toEqual(["Recarregar"]);
    const registro = console_.mock.calls.find((c) => c[0] === "Erro de render:");
    expect((registro![1] as Error).message).toBe("forma desconhecida");
    console_.mockRestore();
  });

  it("with reporting available shows what goes and sends without waiting", async () => {
    const user = userEvent.setup();
    const console_ = vi.spyOn(console, "error").mockImplementation(() => {});
    const app = aplicacaoFalsa({ abas: [aba("a", "a.xml")], ativa: "a", relatorios: ENDPOINT });
    vi.mocked(app.enviarExcecao).mockReturnValue(new Promise(() => {}));
    vi.mocked(app.nucleo.renderizarDocumento).mockImplementation(() => {
      throw new Error(`sem forma: ${XML}`);
    });
    render(
      <LimiteDeErro app={app}>
        <Aplicativo app={app} />
      </LimiteDeErro>,
    );
    const caixa = document.querySelector(".erro-boundary")!;
    const botoes = () => Array.from(caixa.querySelectorAll("button"), (b) => b.textContent);
    expect(botoes()).toEqual(["Recarregar", "Ver o que será enviado", "Enviar relatório"]);
    await user.click(screen.getByRole("button", { name: "Ver o que será enviado" }));
    expect(caixa.querySelector(".relatorio-diag")!.textContent).toContain("Erro:   Error: [conteúdo removido]");
    await user.click(screen.getByRole("button", { name: "Enviar relatório" }));
    expect(app.enviarExcecao).toHaveBeenCalledOnce();
    expect((vi.mocked(app.enviarExcecao).mock.calls[0][0] as Error).message).toBe(`sem forma: ${XML}`);
    expect(botoes()).toEqual(["Recarregar"]);
    expect(caixa.querySelector(".erro-boundary-enviado")!.textContent).toBe("Relatório enviado. Obrigado.");
    console_.mockRestore();
  });
});
