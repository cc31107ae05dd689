import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { CODIGO_PIX } from "../../src/doacao/pix";
import { Aplicativo } from "../../src/tela/Aplicativo";
import { ANTERIOR, ATUAL, COM_PREFIXO, CORRECAO_SEGUINTE, DUAS_PARTES, MAIOR_SEGUINTE } from "../versoes";
import { aplicacaoFalsa, ponteFalsa } from "./apoio";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  Reflect.deleteProperty(navigator, "clipboard");
});

function manifesto(corpo: unknown) {
  const buscar = vi.fn(() => Promise.resolve({ ok: true, json: () => Promise.resolve(corpo) } as Response));
  vi.stubGlobal("fetch", buscar);
  return buscar;
}

// The check is a chain of promises with no timer in the way: one macrotask
// lets all of it settle.
const ENDPOINT = "https://0123456789abcdef0123456789abcdef@ingest.exemplo.io/1";
const checagemFeita = () => act(() => new Promise((r) => setTimeout(r, 0)));

const botaoSobre = () => screen.getByRole("button", { name: "Sobre" });
const selo = () => botaoSobre().querySelector(".selo-atualizacao");

describe("update notice", () => {
  it.each([
    { versao: ATUAL, aviso: false },
    { versao: ANTERIOR, aviso: false },
    { versao: DUAS_PARTES, aviso: false },
    { versao: COM_PREFIXO, aviso: false },
    { versao: CORRECAO_SEGUINTE, aviso: true },
    { versao: MAIOR_SEGUINTE, aviso: true },
  ])("manifest $versao: badge $aviso", async ({ versao, aviso }) => {
    const buscar = manifesto({ versao });
    render(<Aplicativo app={aplicacaoFalsa()} />);
    await checagemFeita();

    expect(buscar).toHaveBeenCalledTimes(1);
    expect(selo() !== null).toBe(aviso);
    expect(botaoSobre().title).toBe(
      aviso ? "Nova versão disponível — veja em Sobre (F1)" : "Sobre o Dorvane — versão, data, site (F1)",
    );
  });

  it("shows the download line in the about dialog, and Baixar opens the download page", async () => {
    manifesto({ versao: CORRECAO_SEGUINTE });
    const user = userEvent.setup();
    const app = aplicacaoFalsa();
    render(<Aplicativo app={app} />);
    await checagemFeita();

    await user.click(botaoSobre());
    const linha = document.querySelector(".sobre-atualizacao")!;
    expect(linha.textContent).toBe(`Nova versão v${CORRECAO_SEGUINTE} disponível. Baixar`);
    expect(linha.querySelector("b")!.textContent).toBe(`v${CORRECAO_SEGUINTE}`);
    await user.click(within(linha as HTMLElement).getByRole("button", { name: "Baixar" }));
    expect(app.ponte.abrirLink).toHaveBeenCalledWith("https://tavorin.com.br/download");
  });

  it("without a newer version the about dialog has no download line", async () => {
    manifesto({ versao: ATUAL });
    render(<Aplicativo app={aplicacaoFalsa({ dialogo: "sobre" })} />);
    await checagemFeita();
    expect(document.querySelector(".sobre-atualizacao")).toBeNull();
    expect(screen.queryByRole("button", { name: "Baixar" })).toBeNull();
  });

  it("with the notice turned off the site is never asked", async () => {
    const buscar = manifesto({ versao: "9.0.0" });
    const ponte = ponteFalsa();
    vi.mocked(ponte.sessaoObter).mockResolvedValue({ autoRestaurar: false, caminhos: [], verificarAtualizacao: false });
    render(<Aplicativo app={aplicacaoFalsa({}, ponte)} />);
    await checagemFeita();
    expect(buscar).not.toHaveBeenCalled();
    expect(selo()).toBeNull();
  });

  it("is asked once per page, however often the screen is built", async () => {
    const buscar = manifesto({ versao: CORRECAO_SEGUINTE });
    const app = aplicacaoFalsa();
    const { unmount } = render(<Aplicativo app={app} />);
    await checagemFeita();
    unmount();
    render(<Aplicativo app={app} />);
    await checagemFeita();
    expect(buscar).toHaveBeenCalledTimes(1);
    expect(selo()).not.toBeNull();
  });
});

describe("about dialog buttons", () => {
  it.each([
    { emDesktop: true, botoes: ["Doar R$ 1", "Reportar problema"] },
    { emDesktop: false, botoes: ["Doar R$ 1"] },
  ])("desktop $emDesktop: $botoes", ({ emDesktop, botoes }) => {
    render(<Aplicativo app={aplicacaoFalsa({ dialogo: "sobre" }, ponteFalsa(emDesktop))} />);
    const caixa = screen.getByRole("dialog", { name: "Sobre o Dorvane" });
    const links = Array.from(caixa.querySelectorAll(".sobre-acoes .sobre-link")).map((b) => b.textContent);
    expect(links).toEqual(botoes);
  });

  it.each([
    { botao: "Doar R$ 1", dialogo: "Apoiar o Dorvane" },
    { botao: "Reportar problema", dialogo: "Reportar problema" },
  ])("$botao opens its dialog in place of the about box", async ({ botao, dialogo }) => {
    const user = userEvent.setup();
    render(<Aplicativo app={aplicacaoFalsa({ dialogo: "sobre" })} />);
    await user.click(screen.getByRole("button", { name: botao }));
    expect(screen.getByRole("dialog", { name: dialogo })).not.toBeNull();
    expect(screen.queryByRole("dialog", { name: "Sobre o Dorvane" })).toBeNull();
  });
});

describe("donation dialog", () => {
  it("shows the texts, the payment code's QR at 168 px and the code itself", () => {
    const app = aplicacaoFalsa({ dialogo: "doacao" });
    vi.mocked(app.nucleo.qrDataUrl).mockReturnValue("data:image/png;base64,AAAA");
    render(<Aplicativo app={app} />);

    const caixa = screen.getByRole("dialog", { name: "Apoiar o Dorvane" });
    expect(caixa.className).toBe("sobre doacao");
    expect(within(caixa).getByRole("heading").textContent).toBe("Apoie o Dorvane");
    const texto = caixa.querySelector(".doacao-texto")!;
    expect(texto.textContent).toBe(
      "O app é gratuito e roda 100% no seu computador. Se ele te ajudou, uma doação via Pix de R$ 1 ajuda a manter o projeto — totalmente opcional.",
    );
    expect(texto.querySelector("b")!.textContent).toBe("R$ 1");
    expect(app.nucleo.qrDataUrl).toHaveBeenCalledWith(CODIGO_PIX, 168);
    const qr = caixa.querySelector<HTMLImageElement>(".doacao-qr img")!;
    expect([qr.getAttribute("src"), qr.width, qr.height, qr.alt]).toEqual([
      "data:image/png;base64,AAAA",
      168,
      168,
      "QR Code",
    ]);
    expect(caixa.querySelector(".doacao-sub")!.textContent).toBe("Pix · R$ 1,00 · via Mercado Pago");

    const codigo = screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Código Pix copia e cola" });
    expect([codigo.value, codigo.readOnly, codigo.rows, codigo.className]).toEqual([
      CODIGO_PIX,
      true,
      3,
      "doacao-codigo",
    ]);
  });

  it("in a browser, says so and draws the QR once a core still loading is there", async () => {
    const app = aplicacaoFalsa({ dialogo: "doacao" }, ponteFalsa(false));
    let carregado = false;
    vi.mocked(app.nucleo.qrDataUrl).mockImplementation(() => (carregado ? "data:image/png;base64,AAAA" : ""));
    let terminar = () => {};
    vi.mocked(app.nucleoCarregado).mockImplementation(
      () =>
        new Promise<void>((ok) => {
          terminar = () => {
            carregado = true;
            ok();
          };
        }),
    );
    render(<Aplicativo app={app} />);
    expect(document.querySelector(".doacao-texto")!.textContent).toContain("roda 100% no seu navegador.");
    expect(document.querySelector(".doacao-qr")).toBeNull();
    await act(async () => terminar());
    expect(document.querySelector<HTMLImageElement>(".doacao-qr img")!.getAttribute("src")).toBe(
      "data:image/png;base64,AAAA",
    );
  });

  it("selects the whole code when the box takes the focus", async () => {
    const user = userEvent.setup();
    render(<Aplicativo app={aplicacaoFalsa({ dialogo: "doacao" })} />);
    const codigo = screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Código Pix copia e cola" });
    await user.click(codigo);
    expect([codigo.selectionStart, codigo.selectionEnd]).toEqual([0, CODIGO_PIX.length]);
  });

  function areaDeTransferencia(writeText: (texto: string) => Promise<void>) {
    const espiao = vi.fn(writeText);
    Object.defineProperty(navigator, "clipboard", { value: { writeText: espiao }, configurable: true });
    return espiao;
  }

  async function copiar(botao: HTMLElement) {
    fireEvent.click(botao);
    await act(async () => {});
  }

  it("copies the code and says so for 2 seconds", async () => {
    vi.useFakeTimers();
    const writeText = areaDeTransferencia(() => Promise.resolve());
    render(<Aplicativo app={aplicacaoFalsa({ dialogo: "doacao" })} />);
    const botao = screen.getByRole("button", { name: "Copiar código Pix" });

    await copiar(botao);
    expect(writeText).toHaveBeenCalledWith(CODIGO_PIX);
    expect(botao.textContent).toBe("Código copiado ✓");
    act(() => vi.advanceTimersByTime(1999));
    expect(botao.textContent).toBe("Código copiado ✓");
    act(() => vi.advanceTimersByTime(1));
    expect(botao.textContent).toBe("Copiar código Pix");
  });

  it("a second copy starts the 2 seconds again", async () => {
    vi.useFakeTimers();
    areaDeTransferencia(() => Promise.resolve());
    render(<Aplicativo app={aplicacaoFalsa({ dialogo: "doacao" })} />);
    const botao = screen.getByRole("button", { name: "Copiar código Pix" });

    await copiar(botao);
    act(() => vi.advanceTimersByTime(1500));
    await copiar(botao);
    act(() => vi.advanceTimersByTime(1500));
    expect(botao.textContent).toBe("Código copiado ✓");
    act(() => vi.advanceTimersByTime(500));
    expect(botao.textContent).toBe("Copiar código Pix");
  });

  it("when the clipboard refuses, nothing claims the code was copied", async () => {
    const writeText = areaDeTransferencia(() => Promise.reject(new Error("negado")));
    render(<Aplicativo app={aplicacaoFalsa({ dialogo: "doacao" })} />);
    const botao = screen.getByRole("button", { name: "Copiar código Pix" });

    await copiar(botao);
    expect(writeText).toHaveBeenCalledWith(CODIGO_PIX);
    expect(botao.textContent).toBe("Copiar código Pix");
  });

  it("the other ways to pay open in the browser", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ dialogo: "doacao" });
    render(<Aplicativo app={app} />);
    const link = screen.getByRole("link", { name: "Outras formas de pagar (cartão, saldo)" });
    expect(link.className).toBe("doacao-outras");
    await user.click(link);
    expect(app.ponte.abrirLink).toHaveBeenCalledWith(link.getAttribute("href"));
    expect(link.getAttribute("href")).toMatch(/^https:\/\//);
  });
});

describe("report dialog", () => {
  it("says reporting is unavailable and never lets Enviar be pressed", async () => {
    const user = userEvent.setup();
    render(<Aplicativo app={aplicacaoFalsa({ dialogo: "reportar" })} />);
    const caixa = screen.getByRole("dialog", { name: "Reportar problema" });
    expect(within(caixa).getByRole("heading").textContent).toBe("Reportar problema");
    const intro = within(caixa).getByText(/^Descreva o que aconteceu\./);
    expect(intro.textContent).toBe(
      "Descreva o que aconteceu. Enviamos junto a versão e o sistema operacional — nunca o conteúdo do XML.",
    );
    expect(intro.querySelector("b")!.textContent).toBe("nunca");

    const descricao = screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Descrição do problema" });
    expect([descricao.className, descricao.rows, descricao.placeholder]).toEqual([
      "relatorio-textarea",
      5,
      "O que você tentou fazer e o que aconteceu?",
    ]);
    expect(caixa.querySelector(".relatorio-aviso")!.textContent).toBe(
      "O envio de relatórios não está disponível nesta versão.",
    );

    const enviar = within(caixa).getByRole<HTMLButtonElement>("button", { name: "Enviar" });
    expect(enviar.disabled).toBe(true);
    await user.type(descricao, "O PDF saiu em branco");
    expect(enviar.disabled).toBe(true);
  });

  it.each([
    { texto: "ab", pode: false },
    { texto: "  ab \n", pode: false },
    { texto: " abc ", pode: true },
  ])("with reporting available, '$texto' can be sent: $pode", async ({ texto, pode }) => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ dialogo: "reportar", relatorios: ENDPOINT });
    render(<Aplicativo app={app} />);
    const caixa = screen.getByRole("dialog", { name: "Reportar problema" });
    expect(caixa.querySelector(".relatorio-aviso")).toBeNull();
    await user.type(screen.getByRole("textbox", { name: "Descrição do problema" }), texto);
    const enviar = within(caixa).getByRole<HTMLButtonElement>("button", { name: "Enviar" });
    expect(enviar.disabled).toBe(!pode);
    if (!pode) return;
    await user.click(enviar);
    expect(app.enviarRelato).toHaveBeenCalledExactlyOnceWith(texto.trim());
    expect(within(caixa).getByRole("status").textContent).toBe(
      "Relato enviado. Obrigado! Não temos como responder por aqui, mas todo relato é lido.",
    );
    const fechar = caixa.querySelector<HTMLButtonElement>(".relatorio-fechar")!;
    expect(fechar.textContent).toBe("Fechar");
    await user.click(fechar);
    expect(app.fecharDialogo).toHaveBeenCalled();
  });

  it("is not shown outside the desktop", () => {
    render(<Aplicativo app={aplicacaoFalsa({ dialogo: "reportar" }, ponteFalsa(false))} />);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
